#pragma once

#include "Memo.h"

// "Opravit kódování" in a pane's context menu: the text (the selection, or the whole pane) as it
// was before it was read in a wrong code page, up to three ways, each with what was misread and
// how the repaired text starts; disabled where the text looks right.
// It reads nothing but its text, so that it may be asked on a thread; meanwhile its entry says
// kRepairAsking.
TMemoReplaceMenu EncodingRepairMenu(const UnicodeString &text);
inline constexpr char16_t kRepairAsking[] = u"Opravit kódování: zjišťuji…";
