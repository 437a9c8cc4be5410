#pragma once
#include <stdexcept>
#include <string>

#include <boost/throw_exception.hpp>

namespace vantrel::base {

/// The root of every error the program raises. Its message has one form, "what failed: why": the operation
/// with the file or setting it concerns, then the reason. Raise every exception with BOOST_THROW_EXCEPTION,
/// which records the raising function, file and line; callers can catch by class, as std::exception or as
/// boost::exception.
class Exception : public std::runtime_error {
public:
    /// A message already in the form "what failed: why".
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    /// whatFailed names the operation and its object ("open 'a.mxf'"); why gives the reason.
    Exception(const std::string& whatFailed, const std::string& why) : std::runtime_error(whatFailed + ": " + why) {}
};

/// A file or stream operation the system refused.
class IOException : public Exception {
public:
    using Exception::Exception;
};

/// A required argument was null.
class ArgumentNullException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vantrel::base
