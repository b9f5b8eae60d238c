#pragma once

#include "UnicodeString.h"

#include <exception>
#include <string>

// The message of an exception: an Exception's own, "Out of memory" for a failed allocation,
// otherwise what() read as UTF-8.
UnicodeString ExceptionMessage(const std::exception &e);

// What the error box shows for an exception: the innermost non-empty message along the
// chain of nested exceptions, with a closing full stop when it ends above U+002E.
UnicodeString ErrorBoxText(const std::exception &e);

// The text of the box shown when the main window cannot be created:
// "Exception <class> in module <module> at <address>.\n<message>.\n"
UnicodeString ApplicationErrorText(const std::string &className, const UnicodeString &module,
                                   const void *address, const UnicodeString &message);

// The readable class name of an exception object.
std::string ExceptionClassName(const std::exception &e);
