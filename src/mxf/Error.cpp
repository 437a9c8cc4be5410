#include "mxf/Error.h"

namespace vantrel::mxf {

MxfError::MxfError(std::string path, std::string operation, const std::string& reason)
    : base::Exception("MXF track file '" + path + "': " + operation, reason),
      _path(std::move(path)),
      _operation(std::move(operation)) {}

}  // namespace vantrel::mxf
