// What reading a document costs: decoding 64 MiB in each encoding against memcpy and Qt's own
// decoder of that encoding (QString::fromUtf8, QStringDecoder) on the same bytes (21 rounds), and
// LoadFromFile against setting the decoded text (11 rounds: a load takes seconds).
#include "Collector.h"
#include "Form.h"
#include "FormReader.h"
#include "Memo.h"
#include "QtBridge.h"
#include "TextCodec.h"
#include "TextDecode.h"
#include "TextFile.h"

#include <QApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr size_t kFileSize = 64u << 20;

struct Sample
{
    const char *name;
    std::string bytes;
};
std::vector<Sample> g_samples;

// Czech prose with LF line breaks, so that every encoding has letters beyond ASCII and
// every line break needs normalising.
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

void MakeSamples(const QTemporaryDir &dir)
{
    const UnicodeString paragraph = Paragraph();
    for (const char *name : {"utf-8", "utf-16le", "utf-16be", "windows-1250"}) {
        const size_t unit =
            Encode(name, paragraph).size() - DetectEncoding(Encode(name, paragraph)).markLength;
        UnicodeString text;
        text.reserve(kFileSize);
        for (size_t size = 0; size < kFileSize; size += unit)
            text += paragraph;
        g_samples.push_back({name, Encode(name, text)});
        std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << g_samples.back().bytes;
    }
}

void Memcpy(benchmark::State &state, const Sample *sample)
{
    std::string copy(sample->bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), sample->bytes.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(copy.size()));
}

// Qt decoding the same bytes in their own encoding: QString::fromUtf8 for UTF-8, QStringDecoder
// for the others.
void QtDecode(benchmark::State &state, const Sample *sample)
{
    const QByteArrayView bytes(sample->bytes.data(), qsizetype(sample->bytes.size()));
    const std::string name = sample->name;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeText(sample->bytes, SystemAnsiCodePage()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample->bytes.size()));
}

class BenchForm : public TForm
{
public:
    using TForm::TForm;
    std::string ClassName() const override { return "TBenchForm"; }
    PUBLISHED(TMemo, Memo);
};

// The lower pane of the program's window.
const char *const kForm = R"(object F: TBenchForm
  ClientWidth = 784
  ClientHeight = 561
  Font.Height = -11
  Font.Name = 'Tahoma'
  TextHeight = 13
  object Memo: TMemo
    Left = 8
    Top = 304
    Width = 768
    Height = 249
  end
end
)";

// Each iteration starts from an empty pane, as the program's panes do.
template <typename Fill>
void IntoPane(benchmark::State &state, Fill fill)
{
    BenchForm form(nullptr);
    ReadForm(&form, kForm);
    for (auto _ : state) {
        fill(form.Memo);
        state.PauseTiming();
        form.Memo->SetText(u"");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void LoadFromFile(benchmark::State &state, const Sample *sample)
{
    const UnicodeString name(sample->name, sample->name + std::strlen(sample->name));
    IntoPane(state, [&](TMemo *memo) { memo->Lines()->LoadFromFile(name); });
}

void SetDecodedText(benchmark::State &state, const Sample *sample)
{
    const UnicodeString text = DecodeText(sample->bytes, SystemAnsiCodePage());
    IntoPane(state, [&](TMemo *memo) { memo->SetText(text); });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeInterleaved(argc, argv);
    QTemporaryDir dir;
    MakeSamples(dir);
    QDir::setCurrent(dir.path());

    for (const Sample &sample : g_samples) {
        const std::string name = sample.name;
        for (const auto &[kind, function] :
             {std::pair{"memcpy/", Memcpy}, std::pair{"qt/", QtDecode},
              std::pair{"decode/", Decode}})
            benchmark::RegisterBenchmark((kind + name).c_str(), function, &sample)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(21);
        for (const auto &[kind, function] :
             {std::pair{"setText/", SetDecodedText}, std::pair{"loadFromFile/", LoadFromFile}})
            benchmark::RegisterBenchmark((kind + name).c_str(), function, &sample)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(11);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nmedian (quartiles) of the per-round ratios\n");
    for (const Sample &sample : g_samples) {
        const std::string n = sample.name;
        if (collector.Has("decode/" + n) && collector.Has("memcpy/" + n)
            && collector.Has("qt/" + n))
            std::printf("decode %-12s 64 MiB: throughput %s of memcpy, %s of Qt's decoder\n",
                        n.c_str(),
                        Quartiles(collector.Ratio("memcpy/" + n, "decode/" + n), "%.3f").c_str(),
                        Quartiles(collector.Ratio("qt/" + n, "decode/" + n)).c_str());
        if (collector.Has("loadFromFile/" + n) && collector.Has("setText/" + n))
            std::printf(
                "load   %-12s 64 MiB: LoadFromFile / setting the decoded text = %s (aim < 1.2)\n",
                n.c_str(), Quartiles(collector.Ratio("loadFromFile/" + n, "setText/" + n)).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
