#include "base/FileError.h"

#include <system_error>

namespace vantrel::base {
namespace {

std::string Reason(const std::string& detail, int errorNumber) {
    if (errorNumber == 0) {
        return detail;
    }
    const std::string text = std::generic_category().message(errorNumber);
    return detail.empty() ? text : detail + ": " + text;
}

}  // namespace

FileError::FileError(const std::string& kind, std::string path, std::string operation, const std::string& detail,
                     int errorNumber)
    : IOException(kind + " '" + path + "': " + operation, Reason(detail, errorNumber)),
      _path(std::move(path)),
      _operation(std::move(operation)),
      _errorNumber(errorNumber) {}

}  // namespace vantrel::base
