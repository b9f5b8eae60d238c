// The encoding doctor on any bytes, as --detect, --repair and the window's entry ask it: nothing
// it does may crash, read out of bounds or take longer than libFuzzer's timeout allows. What it
// is sure of: a verdict that cannot tell offers no repair, a repair is one or two misreadings;
// bytes decoded in two pieces, cut anywhere, are the text and the count of invalid places that
// decoding them at once gives; a sample of valid UTF-8 taken a piece at a time is valid UTF-8.
#include "EncodingDoctor.h"
#include "TextCodec.h"
#include "TextStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

void DecodedInPieces(std::string_view bytes, const TextReading &reading, size_t cut)
{
    PieceDecoder atOnce(reading);
    const UnicodeString whole = atOnce.Decode(std::string(bytes), true);
    PieceDecoder inPieces(reading);
    UnicodeString pieces = inPieces.Decode(std::string(bytes.substr(0, cut)), false);
    pieces += inPieces.Decode(std::string(bytes.substr(cut)), true);
    Require(pieces == whole && inPieces.Invalid() == atOnce.Invalid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);

    const UnicodeString text = Utf8ToUtf16Lenient(bytes);
    const EncodingVerdict verdict = WeighRepairs(text);
    Require(!verdict.cannotTell || verdict.repairs.empty());
    for (const EncodingRepair &repair : verdict.repairs)
        Require(!repair.chain.empty() && repair.chain.size() <= 2);
    const RepairPlan plan = PlanRepair(text, verdict);
    RepairedLines repaired;
    RepairLines(text, plan, repaired);
    (void)LooksMisread(text);

    const TextReading reading = ReadingOf(bytes, true);
    if (reading.kind == TextReading::Kind::Utf8)
        (void)Utf8MisreadFrom(bytes);
    DecodedInPieces(bytes, {TextReading::Kind::Utf8}, cut);
    DecodedInPieces(bytes, {TextReading::Kind::Utf16LE}, cut);
    DecodedInPieces(bytes, {TextReading::Kind::SingleByte, Charset::Windows1250}, cut);

    if (Utf8ToUtf16(bytes)) {
        ByteSample sample(size / 4 + 1);
        sample.Add(bytes.substr(0, cut));
        sample.Add(bytes.substr(cut));
        Require(Utf8ToUtf16(sample.Take()).has_value());
    }
    return 0;
}
