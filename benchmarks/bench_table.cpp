// What the character table costs: Button1Click from the click to the last row, and building the
// 32 rows alone, each against appending 32 rows of the same length to the pane in one call, in
// 21 interleaved rounds.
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

// Touches no pane, so its ratio to the baseline shows how much of the time goes into making the
// text.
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
    // Breaks go between rows and not after the last, so 32 rows take 31. The text is joined before
    // the timed loop and its cost stays out of the baseline.
    for (int row = 0; row < TableRows; ++row)
        table += BuildTableRow(row) + (row + 1 < TableRows ? u"\r\n" : u"");
    for (auto _ : state) {
        // Emptying the pane is inside the timed loop, so the baseline includes it.
        Form1->Memo1->SetText(u"");
        Form1->Memo1->Lines()->Add(table);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, whose constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeInterleaved(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile intro(QStringLiteral("t11_uvod.txt"));
    if (!intro.open(QIODevice::WriteOnly) || intro.write("\xEF\xBB\xBF\xC3\x9Avod\n") < 0)
        return 1;
    // Closing flushes the buffered bytes, so that a later reader finds the whole file.
    intro.close();

    TApplication application;
    Application->CreateForm(Form1);
    Application->ShowMainForm();
    // Handles the events left by showing the form now, so that they do not fall into the first
    // timed run.
    QCoreApplication::processEvents();

    // Collector files the times under these names, so the lookups below must spell them exactly
    // alike. With 21 repetitions the median is the 11th sorted value and the quartiles the 6th and
    // 16th.
    for (const auto &[name, function] :
         {std::pair{"append 32 rows in one call", AppendInOneCall},
          std::pair{"Button1Click", ClickButton1}, std::pair{"BuildTableRow x 32", BuildAllRows}})
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.1)
            ->Repetitions(21);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const char *const baseline = "append 32 rows in one call";
    // A benchmark filtered out on the command line has no times, and its figures print as zeros.
    std::printf("\ntable: Button1Click %s us, %s times appending the same 32 rows in one call "
                "(%s us); median (quartiles) of 21 rounds\n",
                Quartiles(Scaled(collector.SecondsOf("Button1Click"), 1e6), "%.0f").c_str(),
                Quartiles(collector.Ratio("Button1Click", baseline)).c_str(),
                Quartiles(Scaled(collector.SecondsOf(baseline), 1e6), "%.0f").c_str());
    // Three decimals keep a small ratio readable: 0.012 would print as 0.01 with the default two.
    std::printf("table: BuildTableRow for all 32 rows %s us, %s times that call\n",
                Quartiles(Scaled(collector.SecondsOf("BuildTableRow x 32"), 1e6), "%.1f").c_str(),
                Quartiles(collector.Ratio("BuildTableRow x 32", baseline), "%.3f").c_str());
    benchmark::Shutdown();
    return 0;
}
