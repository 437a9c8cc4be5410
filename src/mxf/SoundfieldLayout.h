#pragma once
// The channel layouts that SMPTE sound track files label (SMPTE 429-2 A.1.2 with the multichannel
// audio labels of SMPTE 377-4 and 428-12): a soundfield group and its channels in the order they
// are interleaved, with the tag symbols and names the register gives them.
#include <cstdint>
#include <span>
#include <string_view>

#include "mxf/Dictionary.h"

namespace vantrel::mxf {

/// One multichannel audio label: its dictionary entry, MCATagSymbol and MCATagName.
struct McaLabelName {
    const UlEntry& label;
    std::u16string_view symbol;  ///< "sg51", "chL", ...
    std::u16string_view name;    ///< "5.1", "Left", ...
};

struct SoundfieldLayout {
    McaLabelName group;
    std::span<const McaLabelName> channels;  ///< in the order of the interleaved samples
};

/// The layout of a track of `channelCount` channels: 2 is L and R of the 5.1 group (the form in
/// which digital-cinema readers take a stereo track), 6 is 5.1 (L, R, C, LFE, Ls, Rs), 8 is 7.1 DS
/// (L, R, C, LFE, Lss, Rss, Lrs, Rrs). Nothing for any other count.
const SoundfieldLayout* SoundfieldLayoutFor(std::int32_t channelCount);

}  // namespace vantrel::mxf
