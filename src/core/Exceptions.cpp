#include "Exceptions.h"

#include "TextCodec.h"

// Not inlined, so that the return address lies in the code that raised the exception.
__attribute__((noinline)) Exception::Exception(UnicodeString message)
    : m_message(std::move(message))
    , m_what(Utf16ToUtf8(m_message))
    , m_address(__builtin_return_address(0))
{}

__attribute__((noinline)) Exception::Exception(const std::string &utf8Message)
    : m_message(Utf8ToUtf16Lenient(utf8Message))
    , m_what(utf8Message)
    , m_address(__builtin_return_address(0))
{}
