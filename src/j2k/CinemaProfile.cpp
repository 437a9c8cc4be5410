#include "j2k/CinemaProfile.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "j2k/J2kQuantisationLadders.h"

namespace vantrel::j2k::profile {

std::vector<double> LadderSteps(int quality, bool fourK) {
    if (!IsQuality(quality)) {
        throw std::invalid_argument("Quality " + std::to_string(quality) +
                                    " is not one of 45, 48, 51, 54, 57, 60, 63, 66");
    }
    // The ladder entry's values in order, one per subband.
    std::string_view text = QuantisationLadder(quality, fourK);
    text.remove_prefix(text.find('=') + 1);
    std::vector<double> steps(static_cast<std::size_t>(Bands(fourK)));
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
    if (!text.empty()) {
        throw std::logic_error("The quantisation ladder of quality " + std::to_string(quality) +
                               " has more steps than " + std::to_string(steps.size()) + " subbands");
    }
    return steps;
}

}  // namespace vantrel::j2k::profile
