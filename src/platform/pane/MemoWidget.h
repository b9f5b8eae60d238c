#pragma once

#include "MemoDocument.h"
#include "MemoTip.h"
#include "UnicodeString.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

class MemoLayout;
class QMenu;

// What screen readers read of a pane while a change of many pieces is made (a text loaded or
// pasted, the program's handler filling it): the text as it was (at most its first 2^20 units)
// and the caret in it, until the change is whole; and where the pieces changed it, as positions
// of the document: what comes before `from`, and the last `tail` positions, stayed as they were.
struct MemoHeard
{
    bool held = false;
    bool changed = false;
    QString text;
    int length = 0; // of the text as it was, whole
    int caret = 0;
    int from = std::numeric_limits<int>::max();
    int tail = std::numeric_limits<int>::max();
};

// The Qt side of a memo: a plain text pane that moves the focus on with Tab, breaks lines only
// at paragraph ends, and hides its selection while it does not have the focus. Copies hold the
// memo's own text. Whatever the user puts in (typing, an input method's text, a paste, a drop,
// a screen reader's or on-screen keyboard's text) goes in through InsertMemoText and is held to
// the pane's capacity at the place it lands (MemoDocument.h). A paste, a drop, undo and redo show
// the busy pointer, and a long text goes in showing its progress (BusyWork.h). While it has the
// focus, its frame is drawn in the palette's highlight colour, as plainly as a focused button
// shows it.
class MemoWidget : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoWidget(QWidget *parent);

    // The tip for the display position, and the range of positions it holds for; an empty tip
    // where there is none. `atCaret` when asked for at the caret rather than under the pointer.
    std::function<MemoTipTexts(int position, bool atCaret, int &from, int &to)> TipAt;
    // What screen readers say of a character the pane shows as the symbol.
    std::function<QString(char16_t unit)> SpokenName;
    // What screen readers say of the character at a position where the pane shows the symbol
    // for it; empty for any other.
    QString SpokenSymbolAt(int position) const;
    // Adds the program's entries to the context menu opened at the display position (-1 where
    // the pointer is over no character).
    std::function<void(int position, QMenu *menu)> ExtendMenu;
    // Zooms the displayed text by steps; 0 goes back to the pane's own size.
    std::function<void(int steps)> Zoom;
    // Tells screen readers what the pane now holds, once a long insertion is whole.
    std::function<void()> News;
    // Whether the text may go in at the position `at`, the positions [removeFrom, removeTo)
    // taken out with it (positions as they are before either).
    std::function<MemoAdmission(const UnicodeString &text, int at, int removeFrom, int removeTo)>
        Admits;
    // Says why an insertion was refused, once Qt's event is over.
    std::function<void(MemoAdmission why)> Refused;

    // How an edit stands to the one before it in undo: a step of its own, or, where it follows
    // on from the one before of its kind, part of it, as Qt joins typing and deleting keys.
    enum class Step { Own, Typing, Deleting };
    // Puts the user's text in place of [from, to), held to the pane's capacity; false where it
    // was refused. Screen readers and on-screen keyboards, too, put their text in here.
    bool InsertText(int from, int to, const UnicodeString &text, Step step = Step::Own);
    // Undoes or redoes a step of the pane's.
    void Replay(bool redo);
    // Ctrl+X, Shift+Delete and the menu's cut.
    void CutSelection();

    // Shows the tip for the character at the caret, which then follows the caret; false where
    // there is none. `asked` where the user asked for it rather than the caret moved.
    bool ShowTipAtCaret(bool asked = true);

    // Screen readers go on reading the text as it is now until TellHeardChange, which tells
    // them what changed meanwhile as one change.
    void HoldHeardText();
    void TellHeardChange();
    MemoHeard &Heard() { return m_heard; }
    // The document's positions [from, to) as screen readers read them: a line break is "\n".
    QString SpokenRange(int from, int to) const;
    // Empties the pane, as setPlainText does, telling screen readers no more than a screenful.
    void ClearText();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The memo's text that pasting or dropping the data puts in.
    std::optional<UnicodeString> TextOf(const QMimeData *source);
    // Whether Qt's own editing may make this change, the pane's rules for showing having
    // nothing to say about it; a key's change made so or through the door; whether edits are
    // refused now; whether the door's change goes on from its last.
    bool QtMayEdit(int from, int to, const QString &text) const;
    void KeyEdit(QKeyEvent *event, int from, int to, const UnicodeString &text, Step step,
                 bool qtMayEdit);
    static bool Refusing();
    bool GoesOn(int from, int to, Step step) const;
    // Says why after the event that asked: the box comes once the edit's event is over.
    void Refuse(MemoAdmission why);
    // Whether the text may go in, saying why not once Qt's event is over.
    bool Admit(const UnicodeString &text, int at, int removeFrom, int removeTo);
    // The tip shown at the caret moves with it, or goes where the caret has no tip.
    void FollowCaret();
    void HideCaretTip();
    // Qt's tip, shown for the pointer: a click on it goes to the text under it (Qt's would take
    // it for itself and close), and screen readers hear it in the order the tip is spoken, not
    // in the order of its layout; once for each character, `wasShown` where a tip was already
    // showing.
    void AdoptQtTip(const QString &spoken, bool wasShown);
    // Where a block's top-left corner lies in the viewport.
    QPointF BlockOrigin(const QTextBlock &block) const;
    // The display position of the character under a point of the viewport, or -1.
    int CharacterAt(const QPoint &point) const;
    // Where the characters [from, to) of one line lie in the viewport.
    QRect SpanRect(int from, int to) const;

    int m_wheelDelta = 0;
    // The keys that delete, and the positions [from, to) one deletes, or none.
    bool DeletesAt(const QKeyEvent *event, int &from, int &to) const;
    // The last edit's kind, where the caret stood after it, and the document's revision then:
    // an edit of the same kind there goes on the same step while the document holds changes.
    Step m_lastStep = Step::Own;
    int m_lastAt = -1;
    int m_lastRevision = -1;
    bool m_dropAdmitted = false; // a drop under way was held to the pane's capacity
    MemoLayout *m_layout;
    // What waits until Qt's paste or drop is over: showing the caret, saying why a paste was
    // refused. The document is laid out anew only then.
    QTimer m_showCaret;
    QTimer m_refuse;
    MemoAdmission m_refused = MemoAdmission::Admitted;
    // A tip shown at the caret is open: it follows the caret once the move (and any scrolling it
    // causes) is over.
    bool m_caretTip = false;
    MemoTip *m_tip; // the tip at the caret
    QTimer m_followCaret;
    MemoHeard m_heard;
    QPointer<QMenu> m_menu; // the last context menu, kept until the next
};
