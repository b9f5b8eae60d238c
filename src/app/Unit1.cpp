#include "Unit1.h"

#include "CreditTicker.h"
#include "Random.h"
#include "TableRow.h"

#include <map>

TForm1 *Form1 = nullptr;

UnicodeString RowText;
int TableRow = 0;
int TableColumn = 0;

TNotifyEvent TForm1::MethodAddress(const std::string &name)
{
    static const std::map<std::string, void (TForm1::*)(TObject *)> handlers = {
        {"FormCreate", &TForm1::FormCreate},
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Timer1Timer", &TForm1::Timer1Timer},
    };
    const auto found = handlers.find(name);
    if (found == handlers.end())
        return {};
    return [this, handler = found->second](TObject *sender) { (this->*handler)(sender); };
}

void TForm1::SetComponentField(const std::string &name, TComponent *component)
{
    Publish(name, component, "Memo1", Memo1) || Publish(name, component, "Memo2", Memo2)
        || Publish(name, component, "Button1", Button1)
        || Publish(name, component, "Button2", Button2)
        || Publish(name, component, "Timer1", Timer1);
}

void TForm1::FormCreate(TObject *)
{
    Form1->SetWidth(800);
    Form1->SetHeight(600);
    Form1->Memo2->SetText(u"");
    Form1->Memo1->SetText(u"");
    Form1->Button1->SetTop(447);
    Form1->Button1->SetHeight(24);
    Form1->Button2->SetTop(447);
    Form1->Button2->SetHeight(24);
    Form1->Memo2->Font()->SetSize(10);
    Form1->Memo2->Lines()->LoadFromFile(u"t11_uvod.txt");
}

void TForm1::Button1Click(TObject *)
{
    Form1->Memo1->Font()->SetSize(8);
    Form1->Memo1->SetText(u"");
    for (TableRow = 0; TableRow < TableRows; ++TableRow) {
        RowText.clear();
        for (TableColumn = 0; TableColumn < TableColumns; ++TableColumn)
            AppendTableCell(RowText, TableRows * TableColumn + TableRow);
        Form1->Memo1->Lines()->Add(RowText);
    }
}

void TForm1::Button2Click(TObject *)
{
    Form1->Memo1->SetText(u"");
    Form1->Memo1->Lines()->LoadFromFile(u"t11_Butt2.txt");
}

void TForm1::Timer1Timer(TObject *)
{
    DrawCreditChar();
}

void DrawCreditChar()
{
    TCanvas *canvas = Form1->Canvas();
    canvas->Font()->SetName(UnicodeString(CreditFace));
    const int previous = CreditPos;
    const TCreditGlyph glyph =
        NextCreditChar(Form1->Width(), Form1->Height(), [] { return Random(256); });
    if (CreditPos < previous) // a new pass, in a new colour
        canvas->Font()->SetColor(glyph.Color);
    canvas->TextOut(glyph.X, glyph.Y, UnicodeString(1, glyph.Character));
}
