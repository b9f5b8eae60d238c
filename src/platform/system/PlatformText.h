#pragma once

// The windowing layer's own texts come from a message catalogue of their own, whatever domain
// the program that uses the layer has chosen for its texts.

#include <libintl.h>

inline constexpr char kPlatformTextDomain[] = "ascii-tabulka-platform";

// A text of the layer in the user's language, where its catalogue has it.
__attribute__((format_arg(1))) inline const char *PlatformText(const char *text)
{
    return dgettext(kPlatformTextDomain, text);
}

// Where the layer's catalogue is: a folder of <language>/LC_MESSAGES/ascii-tabulka-platform.mo.
inline void BindPlatformText(const char *folder)
{
    bindtextdomain(kPlatformTextDomain, folder);
    bind_textdomain_codeset(kPlatformTextDomain, "UTF-8");
}
