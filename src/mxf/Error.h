#pragma once
// Errors of the MXF writer. Every one names the track file and the operation that failed.
#include <string>

#include "base/Exception.h"

namespace vantrel::mxf {

/// The writer's own errors (the file system's are base::FileError, in the same form). what() reads "MXF track file
/// '<path>': <operation>: <reason>". Raised with BOOST_THROW_EXCEPTION, so it also carries the raising function, file
/// and line.
class MxfError : public base::Exception {
public:
    MxfError(std::string path, std::string operation, const std::string& reason);

    /// The track file's path, as given to the writer (UTF-8).
    const std::string& Path() const noexcept { return _path; }
    /// What the writer was doing: "create", "write", "seek", "close", "open", "write frame", "finish".
    const std::string& Operation() const noexcept { return _operation; }

private:
    std::string _path;
    std::string _operation;
};

/// A parameter or frame the format does not allow (an edit rate outside the AS-DCP set, a sampling
/// rate other than 48000/1 or 96000/1, a codestream without SIZ, ...). Nothing is written for it.
class MxfArgumentError : public MxfError {
public:
    using MxfError::MxfError;
};

/// A call out of order: a frame after Finish, Finish twice, anything after an earlier failure.
class MxfStateError : public MxfError {
public:
    using MxfError::MxfError;
};

}  // namespace vantrel::mxf
