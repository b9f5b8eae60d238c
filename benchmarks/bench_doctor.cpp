// The encoding doctor against the work a pane does anyway with the same text: a 64 KiB selection
// (aim: within a frame, 16 ms) and a 64 MiB pane (aim: within a second), each beside decoding
// the same bytes from UTF-8 with Qt; and what the window's menu entry asks of 64 KiB of the
// texts it is slowest on (aim: 50 ms; it is asked on a thread). Judging reads a sample;
// choosing a repair undoes the whole text.
#include "EncodingDoctor.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>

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

// Telling the code page of Czech written in Windows-1250.
void Tell(benchmark::State &state)
{
    const std::string sentence = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl "
                                 "\xEF\xE1"
                                 "belsk\xE9 \xF3"
                                 "dy. ";
    std::string bytes;
    while (bytes.size() < static_cast<size_t>(state.range(0)))
        bytes += sentence;
    for (auto _ : state)
        benchmark::DoNotOptimize(TellSingleByte(bytes));
}

// What the window's entry asks of a pane's text (its repairs, a plan for a text misread in
// part, whether it looks misread) for 64 KiB of the text the doctor is slowest on: a run of one
// letter past ASCII without spaces, a short misreading repeated without spaces, the misread
// sentence, and correct Czech. Aim: within 50 ms each, whatever the text.
const QString &EntryText(int64_t kind)
{
    static const std::array<QString, 4> texts = [] {
        const auto repeated = [](const QString &piece) {
            return piece.repeated((32 << 10) / piece.size() + 1).left(32 << 10);
        };
        return std::array<QString, 4>{
            repeated(QString::fromUtf8("â")), repeated(QString::fromUtf8("ÄŤ")), Garbled(32 << 10),
            repeated(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy. "))};
    }();
    return texts[static_cast<size_t>(kind)];
}

void Entry(benchmark::State &state, int64_t kind)
{
    const std::u16string text = EntryText(kind).toStdU16String();
    for (auto _ : state) {
        const EncodingVerdict verdict = WeighRepairs(text);
        benchmark::DoNotOptimize(verdict.repairs.empty() ? PlanRepair(text, verdict)
                                                         : RepairPlan());
        benchmark::DoNotOptimize(LooksMisread(text));
    }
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
BENCHMARK_CAPTURE(Entry, run, 0)->Name("doctor/entry_64KiB/run")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Entry, repeat, 1)
    ->Name("doctor/entry_64KiB/repeat")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Entry, misread, 2)
    ->Name("doctor/entry_64KiB/misread")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Entry, czech, 3)->Name("doctor/entry_64KiB/czech")->Unit(benchmark::kMillisecond);
BENCHMARK(Repair)
    ->Name("doctor/repair")
    ->Arg(32 << 10)
    ->Arg(32 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Name("doctor/undo")->Arg(32 << 10)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Tell)->Name("doctor/detect")->Arg(32 << 10)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
