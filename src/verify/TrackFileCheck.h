#pragma once
// The checks of one track file that need nothing but the file and its package's standard: its
// digest, its labels and structure, its durations and index, and every frame of its essence, all in
// one read of the file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "mxf/TrackFileDescription.h"
#include "verify/Findings.h"

namespace vantrel::verify {

struct TrackFileResult {
    std::string name;
    std::string digest;  ///< Base64 SHA-1 of the file's bytes
    /// What the reader found; nothing when the structure could not be read.
    std::optional<mxf::TrackFileDescription> description;
    std::int64_t frames = 0;  ///< frames the index locates
    Findings findings;
    std::vector<std::uint32_t> frameBytes;  ///< pictures: the bytes of every frame read
    std::uint64_t frameBudget = 0;          ///< pictures: the most bytes a frame may have
};

/// The track files of a package that were read, by their asset id (lower case, without urn:uuid:).
using TrackFilesById = std::map<std::string, const TrackFileResult*>;

/// Reads the track file `name` of a package of `standard` at `path` once, front to back, digesting
/// every byte while its frames are checked. Raises base::IOException (a base::FileError) only when
/// the file cannot be read at all; every fault of its content is a note.
TrackFileResult CheckTrackFile(const std::filesystem::path& path, const std::string& name, base::Standard standard);

}  // namespace vantrel::verify
