#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

MxfFormatError::MxfFormatError(std::string path, std::uint64_t offset, const std::string& reason, Fault fault)
    : MxfError(std::move(path), "read", "at byte " + std::to_string(offset) + ": " + reason),
      _offset(offset),
      _fault(fault),
      _reason(reason) {}

}  // namespace vantrel::mxf
