#pragma once
#include <cstdint>

#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// What the export information suite reports about the sequence being exported.
struct SourceInfo {
    std::int32_t width = 2048;
    std::int32_t height = 1080;
    std::int32_t fieldType = host_api::kFieldTypeProgressive;
    std::int32_t pixelAspectNumerator = 1;
    std::int32_t pixelAspectDenominator = 1;
    std::int32_t audioChannelType = host_api::kChannelTypeStereo;
};

}  // namespace vantrel::hosting
