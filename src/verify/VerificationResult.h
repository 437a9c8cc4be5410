#pragma once
// What a verification of a package found, for the reports.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "mxf/Types.h"
#include "verify/VerificationNote.h"

namespace vantrel::verify {

/// The bytes of every frame of one picture track file, for the report's plot.
struct PictureFrameSizes {
    std::string file;
    mxf::Rational editRate;
    std::uint64_t frameBudget = 0;
    std::vector<std::uint32_t> frameBytes;
};

struct VerificationResult {
    std::filesystem::path directory;
    /// The standard of the package's asset map; nothing when no document tells it.
    std::optional<base::Standard> standard;
    std::vector<VerificationNote> notes;  ///< documents first, then assets in packing-list order
    std::vector<PictureFrameSizes> pictures;
    std::uint64_t bytesRead = 0;  ///< of every file digested

    std::size_t Count(Severity severity) const {
        std::size_t count = 0;
        for (const VerificationNote& note : notes) {
            count += note.severity == severity ? 1 : 0;
        }
        return count;
    }
    bool HasErrors() const { return Count(Severity::Error) > 0; }
};

}  // namespace vantrel::verify
