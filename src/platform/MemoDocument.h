#pragma once

// A memo's text as its Qt document holds it. The document shows each line break of the text
// as a break between blocks and each control character as a symbol, and keeps the real code
// unit in the symbol's character format. Qt's own edits (typing, undo, redo, drag and drop)
// carry the formats with the characters, so the text read back is always the document's.

#include "MemoText.h"
#include "UnicodeString.h"

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Inserts a memo's text at the cursor, in place of its selection, as one edit.
void InsertMemoText(QTextCursor &cursor, const UnicodeString &text);

// The memo's text that the document positions [from, to) hold; a break between blocks is CR LF.
UnicodeString MemoTextBetween(const QTextDocument &document, int from, int to);

// The memo's text of the whole document.
UnicodeString MemoDocumentText(const QTextDocument &document);

// The memo's text of one block: a line without its CR LF.
UnicodeString MemoBlockText(const QTextBlock &block);

// What the document's text costs a pane, read from the document; its runs of control characters
// are counted as pieces of the document, which is never fewer. The weight of its lines is not
// read (heaviestLine is 0).
MemoCost MeasureMemoDocument(const QTextDocument &document);

// The clipboard's type for a memo's exact text, in UTF-16 little endian: a lone CR or LF stays
// what it is, where text/plain has every line break as LF.
inline constexpr char MemoMimeType[] = "application/x-memo-text-utf16le";
