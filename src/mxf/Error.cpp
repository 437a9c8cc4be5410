#include "mxf/Error.h"

#include <cstring>
#include <system_error>

namespace vantrel::mxf {

namespace {

std::string IoReason(const std::string& detail, int errorNumber) {
    if (errorNumber == 0) {
        return detail;
    }
    const std::string text = std::generic_category().message(errorNumber);
    return detail.empty() ? text : detail + ": " + text;
}

}  // namespace

MxfError::MxfError(std::string path, std::string operation, const std::string& reason)
    : std::runtime_error("MXF track file '" + path + "': " + operation + ": " + reason),
      _path(std::move(path)),
      _operation(std::move(operation)) {}

MxfIoError::MxfIoError(std::string path, std::string operation, const std::string& detail, int errorNumber)
    : MxfError(std::move(path), std::move(operation), IoReason(detail, errorNumber)), _errorNumber(errorNumber) {}

}  // namespace vantrel::mxf
