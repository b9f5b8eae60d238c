#pragma once

// A form of one pane, for the tests of panes: its class, and a description of it for ReadForm.

#include "Form.h"
#include "FormReader.h"
#include "Memo.h"

#include <QPlainTextEdit>
#include <QtTest>
#include <memory>
#include <string>

class TMemoForm : public TForm
{
public:
    using TForm::TForm;
    std::string ClassName() const override { return "TMemoForm"; }
    PUBLISHED(TMemo, Memo);
};

// A TMemoForm of that client size in the window's font, its pane at (8, 8) of that size.
inline std::string MemoFormDescription(int clientWidth, int clientHeight, int width, int height)
{
    const auto n = [](int value) { return std::to_string(value); };
    return "object F: TMemoForm\n  ClientWidth = " + n(clientWidth)
           + "\n  ClientHeight = " + n(clientHeight)
           + "\n  Font.Height = -11\n  Font.Name = 'Tahoma'\n  TextHeight = 13\n"
             "  object Memo: TMemo\n    Left = 8\n    Top = 8\n    Width = "
           + n(width) + "\n    Height = " + n(height) + "\n  end\nend\n";
}

// A TMemoForm read from that description, shown and exposed, with its pane given the focus:
// nullptr where the window never showed.
inline std::unique_ptr<TMemoForm> ShownMemoForm(const std::string &description)
{
    auto form = std::make_unique<TMemoForm>(nullptr);
    ReadForm(form.get(), description);
    form->Show();
    if (!QTest::qWaitForWindowExposed(form->Window()))
        return nullptr;
    form->Window()->findChild<QPlainTextEdit *>("Memo")->setFocus();
    return form;
}
