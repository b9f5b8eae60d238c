#pragma once

#include "Button.h"
#include "Form.h"
#include "Memo.h"
#include "Timer.h"
#include "UnicodeString.h"

// The main window: the character table above, the introduction below, the two buttons
// between them, and the credit line near its foot.
class TForm1 : public TForm
{
public:
    using TForm::TForm;

    // What the stored description (Unit1.form) binds by name.
    PUBLISHED(TMemo, Memo1);
    PUBLISHED(TMemo, Memo2);
    PUBLISHED(TButton, Button1);
    PUBLISHED(TButton, Button2);
    PUBLISHED(TTimer, Timer1);

    PUBLISHED_HANDLER(FormCreate);
    PUBLISHED_HANDLER(Button1Click);
    PUBLISHED_HANDLER(Button2Click);
    PUBLISHED_HANDLER(Timer1Timer);

    std::string ClassName() const override { return "TForm1"; }
};

extern TForm1 *Form1;

// One tick of the credit line: the next character in the pass's colour.
void DrawCreditChar();

// The table's loop counters and the row being built, kept between clicks.
extern UnicodeString RowText;
extern int TableRow;
extern int TableColumn;
