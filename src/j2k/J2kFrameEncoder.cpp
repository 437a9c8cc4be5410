#include "j2k/J2kFrameEncoder.h"

#include <stdexcept>
#include <string>

#include "base/Exception.h"
#include "base/Guard.h"
#include "j2k/ByteBudget.h"

namespace vantrel::j2k {
namespace {

CinemaEncoder::Settings CoreSettings(const EncoderSettings& settings) {
    CinemaEncoder::Settings core;
    core.width = settings.width;
    core.height = settings.height;
    core.quality = settings.quality;
    core.byteBudget = ByteBudget(settings);
    core.componentBudget = ComponentBudget(settings);
    return core;
}

}  // namespace

J2kFrameEncoder::J2kFrameEncoder(const EncoderSettings& settings, const Executor& executor)
    : _settings(settings), _executor(executor), _encoder(CoreSettings(settings)) {}

void J2kFrameEncoder::Encode(const std::uint16_t* samples, std::uint64_t size, base::Stream* output) {
    base::Guard::IsNotNull(output, "output");
    Load(samples, size);
    EncodeLoaded(output);
}

void J2kFrameEncoder::Load(const std::uint16_t* samples, std::uint64_t size) {
    base::Guard::IsNotNull(samples, "samples");
    const std::uint64_t expected = static_cast<std::uint64_t>(_settings.width) * _settings.height * 8;
    if (size != expected) {
        BOOST_THROW_EXCEPTION(std::invalid_argument(
            "Encode takes " + std::to_string(expected) + " bytes of samples for " + std::to_string(_settings.width) +
            " x " + std::to_string(_settings.height) + ", not " + std::to_string(size)));
    }
    _encoder.Load(samples, _executor);
}

void J2kFrameEncoder::EncodeLoaded(base::Stream* output) {
    base::Guard::IsNotNull(output, "output");
    _codestream.clear();
    _encoder.EncodeLoaded(_codestream, _executor);
    output->Write(_codestream.data(), 0, _codestream.size());
}

}  // namespace vantrel::j2k
