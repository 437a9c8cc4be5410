#include "j2k/CinemaProfile.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "j2k/J2kQuantisationLadders.h"

namespace vantrel::j2k::profile {

std::array<double, kBands> LadderSteps(int quality, bool fourK) {
    if (!IsQuality(quality)) {
        throw std::invalid_argument("Quality " + std::to_string(quality) +
                                    " is not one of 45, 48, 51, 54, 57, 60, 63, 66");
    }
    // The ladder entry's values in order; with five levels a 4K entry's first sixteen are used.
    std::string_view text = QuantisationLadder(quality, fourK);
    text.remove_prefix(text.find('=') + 1);
    std::array<double, kBands> steps{};
    for (double& step : steps) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), step);
        if (error != std::errc()) {
            throw std::logic_error("The quantisation ladder of quality " + std::to_string(quality) + " is malformed");
        }
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty() && text.front() == ',') {
            text.remove_prefix(1);
        }
    }
    return steps;
}

}  // namespace vantrel::j2k::profile
