/*
 * Turns exceptions into text for message boxes. One path walks from a caught exception through its
 * nested causes and keeps the deepest message that is not empty; the other formats a class name,
 * module, address and message that the caller supplies. The functions share no state.
 */
#include "ErrorText.h"

#include "Exceptions.h"
#include "TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <typeinfo>

UnicodeString ExceptionMessage(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    // The library's own text ("std::bad_alloc") means nothing to a user.
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return u"Out of memory";
    return Utf8ToUtf16Lenient(e.what());
}

namespace {

// Follows the chain of nested exceptions, keeping the last non-empty message.
void InnermostMessage(const std::exception &e, UnicodeString &found)
{
    UnicodeString message = ExceptionMessage(e);
    if (!message.empty())
        found = std::move(message);
    const auto *nested = dynamic_cast<const std::nested_exception *>(&e);
    if (!nested || !nested->nested_ptr())
        return;
    try {
        // Rethrowing gives the stored cause a type again. The recursion stays inside the handler,
        // where inner is still alive; a cause not derived from std::exception ends the walk and
        // found keeps its last text.
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception &inner) {
        InnermostMessage(inner, found);
    } catch (...) {}
}

UnicodeString WithClosingFullStop(UnicodeString text)
{
    if (!text.empty() && text.back() > u'.')
        text.push_back(u'.');
    return text;
}

} // namespace

UnicodeString ErrorBoxText(const std::exception &e)
{
    UnicodeString message;
    InnermostMessage(e, message);
    return WithClosingFullStop(std::move(message));
}

UnicodeString ApplicationErrorText(const std::string &className, const UnicodeString &module,
                                   const void *address, const UnicodeString &message)
{
    // Every hex digit of the address, upper case.
    UnicodeString hex(2 * sizeof(void *), u'0');
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(address);
    // Fills from the last digit backwards, lowest four bits first, through every position, so
    // 0x4A1F ends in "4A1F" with zeros in front.
    for (size_t i = hex.size(); i-- > 0; value >>= 4)
        hex[i] = u"0123456789ABCDEF"[value & 0xF];
    UnicodeString text = u"Exception " + Utf8ToUtf16Lenient(className) + u" in module " + module
                         + u" at " + hex + u".\n" + message;
    if (!message.empty() && message.back() != u'.')
        text += u'.';
    text += u'\n';
    return text;
}

std::string ExceptionClassName(const std::exception &e)
{
    const char *mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
