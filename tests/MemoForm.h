#pragma once

// A form of one pane, for the tests of panes: its class, and a description of it for ReadForm.

#include "Form.h"
#include "FormReader.h"
#include "Memo.h"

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
