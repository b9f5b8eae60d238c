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

    TMemo *Memo1 = nullptr;
    TMemo *Memo2 = nullptr;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
    TTimer *Timer1 = nullptr;

    void FormCreate(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Timer1Timer(TObject *Sender);

    std::string ClassName() const override { return "TForm1"; }
    TNotifyEvent MethodAddress(const std::string &name) override;
    void SetComponentField(const std::string &name, TComponent *component) override;
};

extern TForm1 *Form1;

// One tick of the credit line: the next character in the pass's colour.
void DrawCreditChar();

// The table's loop counters and the row being built, kept between clicks.
extern UnicodeString RowText;
extern int TableRow;
extern int TableColumn;
