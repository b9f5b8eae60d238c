// What decoding a document costs: 8 MiB of Czech prose in each encoding decoded straight into
// what a pane's document holds (DecodeShownFile), and measured for what it will cost a pane
// (MeasureEncodedText), each against Qt's own decoder of that encoding on the same bytes
// (QString::fromUtf8 for UTF-8, QStringDecoder for the others), in 21 interleaved rounds. Every
// decode gets a new string, as a load does, from memory already used once: the allocator keeps
// what is freed, so that no run pays the system for fresh pages and another not.
#include "Collector.h"
#include "MemoDocument.h"
#include "QtBridge.h"
#include "TextCodec.h"
#include "TextDecode.h"
#include "TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

constexpr size_t kSampleSize = 8u << 20;

struct Sample
{
    const char *name;
    std::string bytes;
};
std::vector<Sample> g_samples;

// Czech prose with LF line breaks, so that every encoding has letters beyond ASCII and
// every line break needs making one.
UnicodeString Paragraph()
{
    return u"Příliš žluťoučký kůň úpěl ďábelské ódy. Kód znaku je jeho pořadí v tabulce;\n"
           u"prvních 32 kódů jsou řídicí znaky, 32 je mezera a 65 je velké A.\tŠŤŽ ščř\n";
}

std::string Encode(const char *name, const UnicodeString &text)
{
    if (!std::strcmp(name, "utf-8"))
        return "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    if (!std::strcmp(name, "windows-1250")) {
        QStringEncoder encoder("windows-1250");
        return QByteArray(encoder(ToQString(text))).toStdString();
    }
    const bool big = !std::strcmp(name, "utf-16be");
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += big ? high : low;
        out += big ? low : high;
    }
    return out;
}

void MakeSamples()
{
    const UnicodeString paragraph = Paragraph();
    for (const char *name : {"utf-8", "utf-16le", "utf-16be", "windows-1250"}) {
        const size_t unit =
            Encode(name, paragraph).size() - DetectEncoding(Encode(name, paragraph)).markLength;
        UnicodeString text;
        for (size_t size = 0; size < kSampleSize; size += unit)
            text += paragraph;
        g_samples.push_back({name, Encode(name, text)});
    }
}

// Qt decoding the same bytes in their own encoding, the mark skipped as the program skips it.
void QtDecode(benchmark::State &state, const Sample *sample)
{
    const std::string name = sample->name;
    const size_t mark = DetectEncoding(sample->bytes).markLength;
    const QByteArrayView bytes(sample->bytes.data() + mark, qsizetype(sample->bytes.size() - mark));
    for (auto _ : state) {
        if (name == "utf-8") {
            benchmark::DoNotOptimize(QString::fromUtf8(bytes));
            continue;
        }
        QStringDecoder decoder = name == "windows-1250" ? QStringDecoder("windows-1250")
                                 : name == "utf-16le"   ? QStringDecoder(QStringConverter::Utf16LE)
                                                        : QStringDecoder(QStringConverter::Utf16BE);
        benchmark::DoNotOptimize(QString(decoder(bytes)));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample->bytes.size()));
}

void Decode(benchmark::State &state, const Sample *sample)
{
    const MeasuredFile file(sample->bytes, SystemAnsiCodePage());
    for (auto _ : state) {
        std::optional<MemoShownText> shown = DecodeShownFile(file);
        if (!shown)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(shown);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample->bytes.size()));
}

void Measure(benchmark::State &state, const Sample *sample)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureEncodedText(sample->bytes, SystemAnsiCodePage()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample->bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    // Freed blocks stay with the allocator, so each decode writes memory already mapped.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    InitializeInterleaved(argc, argv);
    MakeSamples();
    for (const Sample &sample : g_samples) {
        const std::string name = sample.name;
        for (const auto &[kind, function] :
             {std::pair{"qt/", QtDecode}, std::pair{"decode/", Decode},
              std::pair{"measure/", Measure}})
            benchmark::RegisterBenchmark((kind + name).c_str(), function, &sample)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(21);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nmedian (quartiles) of the per-round ratios to Qt's decoder of the encoding\n");
    for (const Sample &sample : g_samples) {
        const std::string n = sample.name;
        if (collector.Has("decode/" + n) && collector.Has("qt/" + n))
            std::printf("decode  %-12s 8 MiB: time %s of Qt's decoder (%s ms)\n", n.c_str(),
                        Quartiles(collector.Ratio("decode/" + n, "qt/" + n)).c_str(),
                        Quartiles(Scaled(collector.SecondsOf("qt/" + n), 1e3), "%.1f").c_str());
        if (collector.Has("measure/" + n) && collector.Has("qt/" + n))
            std::printf("measure %-12s 8 MiB: time %s of Qt's decoder\n", n.c_str(),
                        Quartiles(collector.Ratio("measure/" + n, "qt/" + n)).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
