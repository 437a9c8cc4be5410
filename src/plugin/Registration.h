#pragma once
#include <cstdint>

#include "host/HostResults.h"
#include "host/SelectorRecords.h"

// How the exporter describes itself to the host: the start-up registration and the file extension.
namespace vantrel::plugin {

inline constexpr char16_t kDisplayName[] = u"Vantrel DCP";
inline constexpr char16_t kFileExtension[] = u"dcp";
inline constexpr std::uint32_t kFileTypeCode = 0x4443505F;  // 'DCP_'
inline constexpr std::uint32_t kClassCode = 0x4454454B;     // 'DTEK'
inline constexpr std::int32_t kExporterInterfaceVersion = 6;

/// Fills the registration record (one exporter, video and audio, not audio alone); the fields it does
/// not name keep what the host put there. Returns 0.
[[nodiscard]] host::HostResult Startup(host::ExporterInfoRecord& record);

/// Writes "dcp" into the record's extension field. Returns 0.
[[nodiscard]] host::HostResult QueryFileExtension(host::FileExtensionRecord& record);

}  // namespace vantrel::plugin
