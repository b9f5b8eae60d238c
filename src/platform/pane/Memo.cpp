// The pane as the program sees it, TMemo and its TStrings: its text in and out (files
// included), capacity, zoom and tips act on the one widget and its document, and share their
// state. Its menus are in MemoMenus.cpp, the tip's look in MemoTip.cpp.
#include "Memo.h"

#include "Announcer.h"
#include "BusyWork.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "MemoDocument.h"
#include "MemoLayout.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "MemoryRoom.h"
#include "PaneNews.h"
#include "QtBridge.h"
#include "TextDecode.h"
#include "TextFile.h"
#include "Zoom.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <optional>

namespace {
const TRegisterClass<TMemo> kTMemoClass("TMemo");
} // namespace

namespace {

// An edit control's tab stops lie every 32 dialog units: 8 average character widths.
constexpr int kTabStopChars = 8;

constexpr char kBeyondCapacity[] = "Text exceeds memo capacity";

// Text refused for a pane: with the pane's message, or as the memory it lacks.
[[noreturn]] void Refuse(MemoAdmission why)
{
    if (why == MemoAdmission::OutOfMemory)
        throw std::bad_alloc();
    throw EInvalidOperation(kBeyondCapacity);
}

// A whole text is held to what the pane admits before any of it goes in.
void HoldToCapacity(const MemoCost &cost)
{
    if (const MemoAdmission why = AdmitWholeText(cost); why != MemoAdmission::Admitted)
        Refuse(why);
}
constexpr char kDuringWork[] = "Cannot change the text while a long operation is in progress";

// While long work turns the event loop (a load or paste showing its progress), a handler that
// runs meanwhile (a timer's) changes no pane: the work's text would be left neither its own nor
// the handler's.
void RefuseDuringWork()
{
    if (BusyWork::Active())
        throw EInvalidOperation(kDuringWork);
}

// A pane takes a text up to its first U+0000.
UnicodeString UpToNul(UnicodeString text)
{
    if (const size_t nul = text.find(u'\0'); nul != UnicodeString::npos)
        text.resize(nul);
    return text;
}

} // namespace

int TStrings::Add(const UnicodeString &line)
{
    RefuseDuringWork();
    const QTextDocument *document = m_memo.m_widget->document();
    const QTextBlock last = document->lastBlock();
    // A line added to text without a closing line break starts a line of its own.
    const bool endsOpen = last.length() > 1;
    UnicodeString text(endsOpen ? MemoLineBreak : std::u16string_view());
    (text += UpToNul(line)) += MemoLineBreak;
    m_memo.Append(text);
    return Count() - 1;
}

void TStrings::LoadFromFile(const UnicodeString &fileName)
{
    RefuseDuringWork();
    BusyWork work;
    // No painting until the whole text is in, also when putting it in fails: meanwhile the
    // pane shows what it showed before the program's handler began.
    QWidget *widget = m_memo.Widget();
    const bool updates = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([widget, updates] { widget->setUpdatesEnabled(updates); });
    // Reading and decoding need no window: they run aside, while the window shows the work's
    // progress, which a file as long as a text that shows it shows from the start, before it is
    // read (its text is about as long, or half as long where two bytes give a unit). Decoding
    // takes about a tenth of the time, putting the text in the rest.
    constexpr double kDecoded = 0.1;
    std::optional<MemoShownText> shown;
    UnicodeString text;
    size_t longestLine = 0;
    work.RunAside(
        widget, ToQString(fileName.substr(fileName.rfind(u'/') + 1)),
        [&](const BusyWork::Aside &aside) {
            const auto opened = [&aside](size_t size) {
                if (size >= BusyWork::ProgressFrom())
                    aside.showProgress();
            };
            // Refused from the bytes, before decoding: a file too large costs no more than itself.
            std::optional<std::string> bytes = ReadTextFile(fileName, MemoMaxFileBytes, opened);
            if (!bytes)
                throw EInvalidOperation(kBeyondCapacity);
            MeasuredFile file(std::move(*bytes), SystemAnsiCodePage());
            const MemoCost cost = file.Cost();
            HoldToCapacity(cost);
            longestLine = cost.longestLine;
            // Where the pane shows the text as it is, it is decoded straight into what the
            // document shows.
            shown = DecodeShownFile(file);
            if (!shown) {
                text = DecodeText(file.Bytes(), file.Ansi());
                // A text cut at a U+0000 is measured anew.
                if (text.size() != cost.units || text.find(u'\0') != UnicodeString::npos) {
                    text = UpToNul(std::move(text));
                    longestLine = MeasureMemoText(text).longestLine;
                }
            }
            aside.advance(kDecoded);
        });
    MemoProgress progress;
    if (BusyWork::Active())
        progress = [&work](double done) { work.Advance(kDecoded + (1 - kDecoded) * done); };
    if (shown)
        m_memo.SetFileText(*shown, longestLine, progress);
    else
        m_memo.SetMeasuredText(text, longestLine, progress);
}

// Each block of the document is a line; the empty block after a closing line break is none.
int TStrings::Count() const
{
    const QTextDocument *document = m_memo.m_widget->document();
    return document->blockCount() - (document->lastBlock().length() == 1 ? 1 : 0);
}

UnicodeString TStrings::Strings(int index) const
{
    const QTextBlock block = m_memo.m_widget->document()->findBlockByNumber(index);
    return index < Count() && block.isValid() ? MemoBlockText(block) : UnicodeString();
}

TMemo::TMemo(TForm *owner)
    : TControl(owner, new MemoWidget(owner->Window()))
    , m_widget(static_cast<MemoWidget *>(Widget()))
    , m_lines(*this)
{
    QObject::connect(m_widget->document(), &QTextDocument::contentsChange, m_widget,
                     [this](int position, int, int added) { Edited(position, added); });
    m_widget->TipAt = [this](int position, bool atCaret, int &from, int &to) {
        return TipAt(position, atCaret ? TMemoTipCause::Caret : TMemoTipCause::Pointer, from, to);
    };
    m_widget->ExtendMenu = [this](int position, QMenu *menu) {
        AddCopyItems(position, menu);
        if (OnWholeItems)
            AddReplaceMenu(menu, OnWholeItems(), 0, m_widget->document()->characterCount() - 1);
        AddReplaceItems(menu);
    };
    m_widget->Zoom = [this](int steps) { Zoom(steps); };
    m_widget->News = [this] { TellNews(); };
    m_news = new QTimer(m_widget);
    m_news->setSingleShot(true);
    m_news->setInterval(0);
    QObject::connect(m_news, &QTimer::timeout, m_widget, [this] {
        Announcer::Announce(m_widget, ToQString(PaneNews(FromQString(m_widget->accessibleName()),
                                                         m_lines.Count())));
    });
    m_widget->SpokenName = [this](char16_t unit) {
        return OnSpeakSymbol ? ToQString(OnSpeakSymbol(unit)) : QString();
    };
    m_widget->Admits = [this](const UnicodeString &text, int at, int removeFrom, int removeTo) {
        return Admits(text, at, removeFrom, removeTo);
    };
    m_widget->Refused = [this](MemoAdmission why) { Fire([why](TObject *) { Refuse(why); }); };
}

UnicodeString TMemo::Text() const
{
    return MemoDocumentText(*m_widget->document());
}

void TMemo::SetText(UnicodeString text)
{
    RefuseDuringWork();
    text = UpToNul(std::move(text));
    const MemoCost cost = MeasureMemoText(text);
    HoldToCapacity(cost);
    SetMeasuredText(text, cost.longestLine);
}

void TMemo::SetMeasuredText(const UnicodeString &text, size_t longestLine,
                            const MemoProgress &progress)
{
    QTextDocument *document = m_widget->document();
    // The document's length in code units: a break between blocks is two.
    const auto length =
        static_cast<size_t>(document->characterCount() - 1 + document->blockCount() - 1);
    if (text.size() == length && text == Text())
        return;
    Replace(longestLine, [this, &text, &progress] {
        InsertWithoutUndo(QTextCursor(m_widget->document()), text, progress);
    });
}

void TMemo::SetFileText(const MemoShownText &text, size_t longestLine, const MemoProgress &progress)
{
    Replace(longestLine,
            [this, &text, &progress] { SetShownText(*m_widget->document(), text, progress); });
}

void TMemo::Replace(size_t longestLine, const std::function<void()> &put)
{
    HoldPaint();
    FitWrapMode(longestLine, true);
    const QScopedValueRollback updating(m_updating, true);
    m_widget->ClearText();
    put();
    m_widget->moveCursor(QTextCursor::Start);
    TellNews();
}

void TMemo::Append(const UnicodeString &text)
{
    // Held to the pane's capacity as the user's text is: only the last line is read.
    const int end = m_widget->document()->characterCount() - 1;
    if (const MemoAdmission admitted = Admits(text, end, end, end);
        admitted != MemoAdmission::Admitted)
        Refuse(admitted);
    HoldPaint();
    FitWrapMode(MeasureMemoText(text).longestLine, false);
    QTextCursor cursor(m_widget->document());
    cursor.movePosition(QTextCursor::End);
    {
        const QScopedValueRollback updating(m_updating, true);
        InsertWithoutUndo(cursor, text);
    }
    m_widget->setTextCursor(cursor);
    m_widget->ensureCursorVisible();
    TellNews();
}

// What the program's handler does to the pane shows once the handler is over, as one change: a
// handler that empties the pane and then loads a file that takes seconds shows the old text
// until the file's is in, and screen readers read the old text until then, and then hear of
// the change as one.
void TMemo::HoldPaint()
{
    if (!m_widget->updatesEnabled())
        return;
    m_widget->setUpdatesEnabled(false);
    m_widget->HoldHeardText();
    AfterHandler([widget = QPointer<MemoWidget>(m_widget)] {
        if (!widget)
            return;
        widget->setUpdatesEnabled(true);
        widget->TellHeardChange();
    });
}

// Screen readers hear what the program put in a pane the user sees, once its handler is over
// (not while a load turns the event loop): the table button's click tells that the table is
// there. What a window holds before it shows is read with it.
void TMemo::TellNews()
{
    if (m_widget->isVisible())
        AfterHandler([news = QPointer<QTimer>(m_news)] {
            if (news)
                news->start();
        });
}

// What the program puts in is not the user's to undo, and clears what the user could undo.
void TMemo::InsertWithoutUndo(QTextCursor cursor, const UnicodeString &text,
                              const MemoProgress &progress)
{
    QTextDocument *document = m_widget->document();
    document->setUndoRedoEnabled(false);
    InsertMemoText(cursor, text, false, progress);
    document->setUndoRedoEnabled(true);
}

// Wrapping at word boundaries until the pane holds a line too long for it. Only a new text
// goes back to word boundaries: telling an edit's longest line would take a scan of the text.
void TMemo::FitWrapMode(size_t longestLine, bool newText)
{
    const QTextOption::WrapMode mode = longestLine > MemoWordWrapLimit
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if ((newText || mode == QTextOption::WrapAnywhere) && m_widget->wordWrapMode() != mode)
        m_widget->setWordWrapMode(mode);
}

// Whatever the user puts in is held to the pane's capacity as a file is: what the pane will hold
// with the text in at `at` and [removeFrom, removeTo) taken out, the lines the change touches
// measured as they will be. The pane's other lines were held to the same when they came in, so
// where the whole is far from the limits (as it is for all but the largest texts) nothing else
// is read.
MemoAdmission TMemo::Admits(const UnicodeString &text, int at, int removeFrom, int removeTo)
{
    const QTextDocument *document = m_widget->document();
    const QTextBlock first = document->findBlock(std::min(at, removeFrom));
    const QTextBlock last = document->findBlock(std::max(at, removeTo));
    const int start = first.position();
    // Where a position stands in the text of the lines: a break between blocks is two units.
    const auto offset = [&](int position) {
        return static_cast<size_t>(position - start + document->findBlock(position).blockNumber()
                                   - first.blockNumber());
    };
    UnicodeString lines = MemoTextBetween(*document, start, last.position() + last.length() - 1);
    const MemoCost before = MeasurePaneText(lines);
    size_t insertAt = offset(at);
    const size_t from = offset(removeFrom);
    const size_t to = offset(removeTo);
    if (to > from) {
        lines.erase(from, to - from);
        insertAt = insertAt >= to ? insertAt - (to - from) : std::min(insertAt, from);
    }
    lines.insert(insertAt, text.substr(0, text.find(u'\0')));
    const MemoCost after = MeasurePaneText(lines);
    MemoCost whole = MeasureMemoDocument(*document, false);
    whole.units = whole.units - before.units + after.units;
    whole.lines = whole.lines - before.lines + after.lines;
    whole.heaviestLine = after.heaviestLine;
    whole.longestLine = std::max(after.longestLine, MemoMaxLine);
    // Runs of symbols grow only where the lines hold more of them than before.
    whole.hiddenRuns = whole.units <= MemoMaxHiddenRuns || after.hiddenRuns <= before.hiddenRuns
                           ? 0
                           : MemoMaxHiddenRuns + 1;
    if (!FitsMemo(whole)) {
        // Near a limit: the pane's other lines and runs, counted.
        const MemoCost counted = MeasureMemoDocument(*document, true);
        whole.longestLine = std::max(after.longestLine, counted.longestLine);
        whole.hiddenRuns =
            counted.hiddenRuns - std::min(counted.hiddenRuns, before.hiddenRuns) + after.hiddenRuns;
        if (!FitsMemo(whole))
            return MemoAdmission::BeyondCapacity;
    }
    // What the lines will hold more than before, against the memory the program can take.
    MemoCost added;
    added.units = after.units - std::min(after.units, before.units);
    added.lines = after.lines - std::min(after.lines, before.lines);
    added.longestLine = after.longestLine;
    if (MemoBytes(added) > MemoryRoom())
        return MemoAdmission::OutOfMemory;
    FitWrapMode(after.longestLine, false);
    return MemoAdmission::Admitted;
}

// Called before the document lays an edit out: a long line typed, pasted or brought back by an
// undo is wrapped anywhere from the start.
void TMemo::Edited(int position, int added)
{
    if (m_updating)
        return;
    QTextDocument *document = m_widget->document();
    int longest = 0;
    for (QTextBlock block = document->findBlock(position);
         block.isValid() && block.position() <= position + added; block = block.next())
        longest = std::max(longest, block.length());
    FitWrapMode(static_cast<size_t>(longest), false);
}

void TMemo::ReadProperty(const FormProperty &property, TReader &reader)
{
    if (property.name == "Lines.Strings")
        SetText(reader.Lines(property));
    else
        TControl::ReadProperty(property, reader);
}

TFont TMemo::DisplayFont() const
{
    TFont font = TControl::DisplayFont();
    if (m_zoomSteps != 0)
        font.SetSize(ZoomedPoints(font.Size(), m_zoomSteps));
    return font;
}

void TMemo::ApplyFont()
{
    // The font and the tab stops each lay the whole text out: once for both.
    auto *layout = qobject_cast<MemoLayout *>(m_widget->document()->documentLayout());
    if (layout)
        layout->HoldRestyling();
    const auto letGo = qScopeGuard([layout] {
        if (layout)
            layout->LetGoRestyling();
    });
    TControl::ApplyFont();
    // Of the font shown, so that the columns widen with zoomed text.
    m_widget->setTabStopDistance(kTabStopChars
                                 * QFontMetricsF(m_widget->font()).averageCharWidth());
}

void TMemo::Zoom(int steps)
{
    const int own = Font()->Size();
    const int next = steps == 0 ? 0 : m_zoomSteps + steps;
    // Steps beyond the smallest or largest size are not counted, so one step always comes back.
    if (steps != 0 && ZoomedPoints(own, next) == ZoomedPoints(own, m_zoomSteps))
        return;
    m_zoomSteps = next;
    ApplyFont();
}

MemoTipTexts TMemo::TipAt(int position, TMemoTipCause cause, int &from, int &to) const
{
    if (!OnTip)
        return {};
    const QTextBlock block = m_widget->document()->findBlock(position);
    const UnicodeString line = MemoBlockText(block);
    auto column = static_cast<size_t>(position - block.position());
    // At the end of a line (where a click right of the last cell leaves it), the caret tells of
    // the character before it.
    if (cause == TMemoTipCause::Caret && column == line.size() && column > 0)
        --column;
    const std::optional<TMemoTip> tip = OnTip(line, block.blockNumber(), column, cause);
    if (!tip)
        return {};
    from = block.position() + static_cast<int>(tip->from);
    to = block.position() + static_cast<int>(tip->to);
    return {MemoTipHtml(tip->content, m_widget->font()), ToQString(SpokenTip(tip->content))};
}
