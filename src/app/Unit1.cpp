/*
 * Handles the main window's events: start-up sets sizes and loads the introduction, one button
 * fills the upper memo with the table row by row, the other loads a file into it, and a timer tick
 * draws one credit character. The handlers go through the global Form1, so it must be set before
 * they run.
 */
#include "Unit1.h"

#include "CreditTicker.h"
#include "Random.h"
#include "TableRow.h"

TForm1 *Form1 = nullptr;

UnicodeString RowText;
int TableRow = 0;
int TableColumn = 0;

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
        // AppendTableRow adds to the text it gets, so the previous row has to go first.
        RowText.clear();
        AppendTableRow(RowText, TableRow, TableColumn);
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
    // Kept to notice the wrap: a position that falls, say from 40 to 0, starts a new pass.
    const int previous = CreditPos;
    const TCreditGlyph glyph =
        NextCreditChar(Form1->Width(), Form1->Height(), [] { return Random(256); });
    if (CreditPos < previous) // a new pass, in a new colour
        canvas->Font()->SetColor(glyph.Color);
    canvas->TextOut(glyph.X, glyph.Y, UnicodeString(1, glyph.Character));
}
