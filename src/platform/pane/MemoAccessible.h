#pragma once

#include <QAccessibleWidget>

class MemoWidget;
struct MemoHeard;

// A pane as screen readers and on-screen keyboards see it: its text as it shows it, one offset a
// position of its document (a line break is "\n"), its caret and selection; and the text they
// put in or take out goes through the pane's one door, held to its capacity, as typing does.
class MemoAccessible
    : public QAccessibleWidget
    , public QAccessibleTextInterface
    , public QAccessibleEditableTextInterface
{
public:
    explicit MemoAccessible(MemoWidget *pane);

    // Gives panes this interface in place of Qt's own, and their tips a tooltip's; and tells
    // screen readers of a pane's changes as MemoHeard holds them, each cut to kToldUnits.
    static void Install();

    // Of a change, what a screen reader is told (a screenful and more): what it sends over the
    // accessibility bus does not grow with the text.
    static constexpr int kToldUnits = 4096;
    // Of the text a pane showed before a long change, what screen readers read meanwhile.
    static constexpr int kHeldUnits = 1 << 20;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // A symbol that stands for a control character is said by its name.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    MemoWidget *Pane() const;
    // The text as it was, while a change is under way (MemoHeard); else none.
    const MemoHeard *Held() const;
    // An offset within the document's text.
    int Clamped(int offset) const;
};
