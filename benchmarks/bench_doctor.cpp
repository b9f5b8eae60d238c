// The encoding doctor against the work a pane does anyway with the same text: a 64 KiB selection
// (aim: within a frame, 16 ms) and a 64 MiB pane (aim: within a second), each beside decoding
// the same bytes from UTF-8 with Qt. Judging reads a sample; choosing a repair undoes the
// whole text.
#include "EncodingDoctor.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Czech read as Windows-1250 from UTF-8, repeated to the size.
QString Garbled(qsizetype units)
{
    const QString sentence =
        QString::fromUtf8("PĹ™Ă\u00ADliĹˇ ĹľluĹĄouÄŤkĂ˝ kĹŻĹ\u0088 ĂşpÄ›l ÄŹĂˇbelskĂ© Ăłdy. ");
    QString text;
    while (text.size() < units)
        text += sentence;
    return text;
}

void Repair(benchmark::State &state)
{
    const std::u16string text = Garbled(state.range(0)).toStdU16String();
    for (auto _ : state)
        benchmark::DoNotOptimize(RepairEncoding(text));
}

// Choosing a repair: the whole text undone.
void Undo(benchmark::State &state)
{
    const std::u16string text = Garbled(state.range(0)).toStdU16String();
    const std::vector<Misreading> chain = {{Charset::Utf8, Charset::Windows1250}};
    for (auto _ : state)
        benchmark::DoNotOptimize(UndoMisreadings(text, chain));
}

void Guess(benchmark::State &state)
{
    const QByteArray bytes = Garbled(state.range(0)).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(GuessCharset(std::string_view(bytes.data(), bytes.size())));
}

// The baseline: Qt decoding the text's UTF-8 bytes.
void QtDecode(benchmark::State &state)
{
    const QByteArray bytes = Garbled(state.range(0)).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(bytes));
}

} // namespace

BENCHMARK(QtDecode)
    ->Name("doctor/qt_decode")
    ->Arg(32 << 10)
    ->Arg(32 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Repair)
    ->Name("doctor/repair")
    ->Arg(32 << 10)
    ->Arg(32 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Name("doctor/undo")->Arg(32 << 10)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Guess)
    ->Name("doctor/detect")
    ->Arg(32 << 10)
    ->Arg(32 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
