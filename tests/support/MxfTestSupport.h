#pragma once
// Test support for the MXF writer's tests: a small KLV and local-set reader, fixture paths, WAV
// reading, synthetic codestreams, temporary directories and outside programs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mxf/Types.h"

#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/Judges.h"
#include "support/SharedDirectory.h"
#include "support/TempDirectory.h"

namespace vantrel::mxf::test {

using testsupport::HaveProgram;
using testsupport::JudgeBuilt;
using testsupport::JudgePath;
using testsupport::kJudgeNotBuilt;
using testsupport::ProcessResult;
using testsupport::RunJudge;
using testsupport::RunProgram;
using testsupport::SharedDirectory;
using testsupport::TempDirectory;

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path);

/// One KLV packet of a file.
struct Packet {
    std::uint64_t offset;  // of the key
    Ul key;
    std::uint64_t length;       // of the value
    std::uint64_t valueOffset;  // of the value
    std::size_t berSize;        // bytes of the BER length
};

/// Every KLV packet of `file`, in order; fails the current test on malformed KLV.
std::vector<Packet> ReadPackets(const Bytes& file);

/// One local set item.
struct Item {
    std::uint16_t tag;
    Bytes value;
};

/// The items of a local set's value.
std::vector<Item> ReadItems(const Bytes& file, const Packet& packet);
const Item* FindItem(const std::vector<Item>& items, std::uint16_t tag);

std::uint16_t U16(const std::uint8_t* p);
std::uint32_t U32(const std::uint8_t* p);
std::uint64_t U64(const std::uint8_t* p);
Bytes Slice(const Bytes& file, std::uint64_t offset, std::uint64_t size);
Uuid ParseUuid(const std::string& text);  // "11111111-2222-..."

/// The fixture folder `name` of the shared directory ("interop-reference", "smpte-package"); nothing
/// when it is absent.
std::optional<std::filesystem::path> SharedFixture(const std::string& name);

/// The interop-reference fixtures; nothing when they are absent.
std::optional<std::filesystem::path> ReferenceDirectory();

/// The interleaved samples of a PCM WAV file (its data chunk).
Bytes WavSamples(const std::filesystem::path& path);

/// A minimal JPEG 2000 codestream for width x height, three 12-bit components: SOC, SIZ, COD, QCD,
/// one tile-part (SOT, SOD) of `padding` zero bytes, EOC. Not decodable, but enough for the writer,
/// which reads only the main header.
Bytes FakeCodestream(std::uint32_t width, std::uint32_t height, std::size_t padding = 0);

}  // namespace vantrel::mxf::test
