#pragma once

#include "UnicodeString.h"

#include <exception>
#include <string>

// The base of every failure the program reports. Its message is what the error box shows.
class Exception : public std::exception
{
public:
    explicit Exception(UnicodeString message);
    explicit Exception(const std::string &utf8Message);

    const UnicodeString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // Roughly where the exception was raised: the code that constructed it.
    const void *ExceptAddr() const { return m_address; }

private:
    UnicodeString m_message;
    std::string m_what;
    const void *m_address;
};

// The stored form description is malformed or names something that does not exist.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// The stored form description names a component class that is not registered.
class EClassNotFound : public EReadError
{
public:
    using EReadError::EReadError;
};

// The system refused a resource, such as a timer.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// A file could not be opened for reading.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// An operation the component cannot carry out, such as taking more text than a pane holds.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};
