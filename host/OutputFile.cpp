#include "host/OutputFile.h"

#include <algorithm>

#include "host/HostError.h"

namespace vantrel::hosting {

host_api::HostResult OutputFile::GetOutputPath(std::uint32_t fileObject, std::int32_t& ioLength,
                                               char16_t* buffer) const {
    if (fileObject != kFileObject) {
        return kResultHostError;
    }
    const std::size_t units = _path ? _path->size() + 1 : 0;
    if (buffer == nullptr) {
        ioLength = static_cast<std::int32_t>(units);
        return host_api::kResultOk;
    }
    if (units == 0 || ioLength < 1) {
        return kResultHostError;
    }
    const std::size_t copied = std::min(units - 1, static_cast<std::size_t>(ioLength) - 1);
    std::copy_n(_path->data(), copied, buffer);
    buffer[copied] = u'\0';
    return copied + 1 == units ? host_api::kResultOk : kResultHostError;
}

}  // namespace vantrel::hosting
