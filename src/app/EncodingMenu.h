#pragma once

#include "Memo.h"

// "Opravit kódování" in a pane's context menu: the text (the selection, or the whole pane) as it
// was before it was read in a wrong code page, up to three ways, each with what was misread and
// how the repaired text starts; disabled where the text looks right.
TMemoReplaceMenu EncodingRepairMenu(const UnicodeString &text);
