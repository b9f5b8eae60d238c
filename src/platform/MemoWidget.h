#pragma once

#include <QPlainTextEdit>

// The Qt side of a memo: a plain text pane that moves the focus on with Tab, breaks lines only
// at paragraph ends, and hides its selection while it does not have the focus.
class MemoWidget : public QPlainTextEdit
{
public:
    explicit MemoWidget(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
