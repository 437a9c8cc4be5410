#include "base/FileStreamSupport.h"

#include <stdexcept>

#include "base/Exception.h"
#include "base/WideText.h"

namespace vantrel::base::detail {

std::ios_base::seekdir SeekOriginToIosOrigin(SeekOrigin origin) {
    switch (origin) {
        case SeekOrigin::Begin:
            return std::ios_base::beg;
        case SeekOrigin::Current:
            return std::ios_base::cur;
        case SeekOrigin::End:
            return std::ios_base::end;
    }
    BOOST_THROW_EXCEPTION(std::out_of_range("Invalid seek origin value"));
}

std::filesystem::path PlatformPath(const std::wstring& path) {
    const std::string utf8 = Utf8FromWide(path);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace vantrel::base::detail
