#pragma once
#include <exception>
#include <string>

#include <boost/throw_exception.hpp>

namespace vantrel::base {

// The program's own exceptions. Raise every exception with BOOST_THROW_EXCEPTION, which records the
// raising function, file and line; callers can catch by class, as std::exception or as boost::exception.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentNullException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vantrel::base
