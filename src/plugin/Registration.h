#pragma once
#include <cstdint>

#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"

// How the exporter describes itself to the host: the start-up registration and the file extension.
namespace vantrel::plugin {

inline constexpr char16_t kDisplayName[] = u"Vantrel DCP";
inline constexpr char16_t kFileExtension[] = u"dcp";
inline constexpr std::uint32_t kFileTypeCode = 0x4443505F;  // 'DCP_'
inline constexpr std::uint32_t kClassCode = 0x4454454B;     // 'DTEK'
inline constexpr std::int32_t kExporterInterfaceVersion = 6;

/// Fills the registration record (one exporter, video and audio, not audio alone); the fields it does
/// not name keep what the host put there. Returns 0.
[[nodiscard]] host_api::HostResult Startup(host_api::ExporterInfoRecord& record);

/// Writes "dcp" into the record's extension field. Returns 0.
[[nodiscard]] host_api::HostResult QueryFileExtension(host_api::FileExtensionRecord& record);

}  // namespace vantrel::plugin
