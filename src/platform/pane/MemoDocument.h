#pragma once

// A memo's text as its Qt document holds it. The document shows each line break of the text
// as a break between blocks, and shows the symbol in place of each unit the pane does not show
// as itself (MemoLineWalk: control characters, every character Qt takes for the end of a block
// or frame, and what would make a grapheme cluster too long), keeping the real code unit in the
// symbol's character format. Qt's own edits (typing, undo, redo, drag and drop) carry the
// formats with the characters, so the text read back is always the document's.
//
// The rule: text goes into a memo's document through InsertMemoText alone, which maps it to
// what the document shows, or as a whole file's text that the document shows as it is
// (MemoShownText); either only once the pane admits it (AdmitWholeText, or the widget's Admit
// for an edit). ShowAsText puts no text in: it shows units already there the other way, one
// for one. Whatever else changes the document (a path of Qt's that nobody
// listed) is mended before Qt lays the change out (MemoLayout.h): what it put in raw is shown as
// the pane shows it, so no control character passes for itself and no cluster reaches Qt's
// shaper longer than MemoLongestCluster.

#include "MemoText.h"
#include "TextDecode.h"
#include "UnicodeString.h"

#include <QString>
#include <functional>
#include <optional>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Told, between pieces of a long insertion, how much of it is in: from 0 to 1.
using MemoProgress = std::function<void(double done)>;

// Inserts a memo's text at the cursor, in place of its selection, as one step of undo, or as
// part of the one before where `joinPrevious` (typing goes on); the rest of the line after it is
// shown anew where the text changes how it shows (a cluster it begins or ends). With `progress`,
// the text goes in by pieces of whole lines, `progress` told after each; the document tells its
// layout of the change once, when it is all in.
void InsertMemoText(QTextCursor &cursor, const UnicodeString &text, bool joinPrevious = false,
                    const MemoProgress &progress = {});

// Whether a pane takes a whole text of that cost: within its capacity (FitsMemo) and the memory
// the program can take (Qt's document does not survive running out of it).
MemoAdmission AdmitWholeText(const MemoCost &cost);

// A whole file's text decoded straight into what a document shows of it, where that is the text
// itself with each line break one LF: the pane shows every unit of it as itself. Only
// DecodeShownFile makes one, of a text the pane admits, so the text goes in as it is with no
// walk over it and no check.
class MemoShownText
{
public:
    const QString &Text() const { return m_text; }

private:
    friend std::optional<MemoShownText> DecodeShownFile(const MeasuredFile &file);
    explicit MemoShownText(QString text) : m_text(std::move(text)) {}
    QString m_text;
};

// The text of a file's bytes (DecodeText's) as a MemoShownText; nothing where the pane shows
// some of it as symbols (its cost counts runs of them), where it is not whole (ill-formed
// UTF-8, cut at a U+0000), or where the pane does not admit it (AdmitWholeText).
std::optional<MemoShownText> DecodeShownFile(const MeasuredFile &file);

// Makes the document hold that text alone, as one step that cannot be undone: as the document's
// setPlainText builds it, without the pane's pass over the whole text to set one format. With
// `progress`, by pieces of whole lines, `progress` told after each.
void SetShownText(QTextDocument &document, const MemoShownText &text,
                  const MemoProgress &progress = {});

// The memo's text that the document positions [from, to) hold; a break between blocks is CR LF.
UnicodeString MemoTextBetween(const QTextDocument &document, int from, int to);

// The code unit at a position of the document, and whether the pane shows it as the symbol.
char16_t MemoUnitAt(const QTextDocument &document, int position, bool &hidden);

// The memo's text of the whole document.
UnicodeString MemoDocumentText(const QTextDocument &document);

// The memo's text of one block: a line without its CR LF.
UnicodeString MemoBlockText(const QTextBlock &block);

// What the document's text costs a pane, read from the document: its units and lines, and where
// `counted`, its longest line and its runs of symbols, counted as pieces of the document, which
// is never fewer (a scan of the whole document). The weight of its lines is not read
// (heaviestLine is 0).
MemoCost MeasureMemoDocument(const QTextDocument &document, bool counted);

// Makes what the block shows from `from` on what its text shows, its line standing as `walk`
// before `from` (MemoLineWalk). Gives whether anything had to change; changes it only where
// `editor` is given: each unit shown the other way in its place, the text and its length as
// they were, so nothing is admitted anew. The door and the layout's mending (MemoLayout)
// follow this one walk.
bool ShowAsText(const QTextBlock &block, int from, MemoLineWalk walk, QTextCursor *editor);

// The clipboard's type for a memo's exact text, in UTF-16 little endian: a lone CR or LF stays
// what it is, where text/plain has every line break as LF.
inline constexpr char MemoMimeType[] = "application/x-memo-text-utf16le";
