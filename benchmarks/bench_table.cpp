// What the character table costs: Button1Click from the click to the last row, and building the
// 32 rows alone, each against appending 32 rows of the same length to the pane in one call.
#include "Application.h"
#include "Collector.h"
#include "TableRow.h"
#include "Unit1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void ClickButton1(benchmark::State &state)
{
    for (auto _ : state)
        Form1->Button1->Click();
}

void BuildAllRows(benchmark::State &state)
{
    for (auto _ : state) {
        for (int row = 0; row < TableRows; ++row)
            benchmark::DoNotOptimize(BuildTableRow(row));
    }
}

// The same text as the table, appended in one call to an emptied pane.
void AppendInOneCall(benchmark::State &state)
{
    UnicodeString table;
    for (int row = 0; row < TableRows; ++row)
        table += BuildTableRow(row) + (row + 1 < TableRows ? u"\r\n" : u"");
    for (auto _ : state) {
        Form1->Memo1->SetText(u"");
        Form1->Memo1->Lines()->Add(table);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile intro(QStringLiteral("t11_uvod.txt"));
    if (!intro.open(QIODevice::WriteOnly) || intro.write("\xEF\xBB\xBF\xC3\x9Avod\n") < 0)
        return 1;
    intro.close();

    TApplication application;
    Application->CreateForm(Form1);
    Application->ShowMainForm();
    QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("append 32 rows in one call", AppendInOneCall)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Button1Click", ClickButton1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BuildTableRow x 32", BuildAllRows)->Unit(benchmark::kMicrosecond);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto &s = collector.seconds;
    const double baseline = s["append 32 rows in one call"];
    std::printf("\ntable: Button1Click %.0f us, %.2f times appending the same 32 rows in one call "
                "(%.0f us)\n",
                s["Button1Click"] * 1e6, s["Button1Click"] / baseline, baseline * 1e6);
    std::printf("table: BuildTableRow for all 32 rows %.1f us, %.3f times that call\n",
                s["BuildTableRow x 32"] * 1e6, s["BuildTableRow x 32"] / baseline);
    benchmark::Shutdown();
    return 0;
}
