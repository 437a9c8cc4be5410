#pragma once
#include <string>

#include "base/Exception.h"

namespace vantrel::base {

/// The file system refused an operation on a file (create, write, seek, close). what() reads
/// "<kind> '<path>': <operation>: <reason>", the reason ending with the system's text for errorNumber.
class FileError : public IOException {
public:
    /// kind says what the file is to the user ("MXF track file", "file"); errorNumber is the errno value the
    /// system reported (0: none).
    FileError(const std::string& kind, std::string path, std::string operation, const std::string& detail,
              int errorNumber);

    /// The file's path, as given (UTF-8).
    const std::string& Path() const noexcept { return _path; }
    /// What was being done: "create", "write", "seek", "close".
    const std::string& Operation() const noexcept { return _operation; }
    int ErrorNumber() const noexcept { return _errorNumber; }

private:
    std::string _path;
    std::string _operation;
    int _errorNumber;
};

}  // namespace vantrel::base
