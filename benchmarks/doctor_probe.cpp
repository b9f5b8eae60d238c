// What the encoding doctor would answer for each case, and on what evidence, with no margin
// applied: the input for benchmarks/doctor_margins.py, which sets the margins.
// Each line of standard input: "r HEX" (a text in UTF-8, to repair) or "d HEX" (bytes, to tell
// the charset of). Each line of output: "KIND CHARACTERS LEAD ANSWER", ANSWER the repaired text
// in hex or the charset's iconv name, or "-" where there is none.
#include "EncodingDoctor.h"
#include "TextCodec.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::string FromHex(const std::string &hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string ToHex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char b : bytes) {
        hex += digits[(static_cast<unsigned char>(b) >> 4) & 0xF];
        hex += digits[static_cast<unsigned char>(b) & 0xF];
    }
    return hex.empty() ? "-" : hex;
}

const char *KindName(Evidence::Kind kind)
{
    switch (kind) {
    case Evidence::Kind::Utf8:
        return "utf8";
    case Evidence::Kind::OneByte:
        return "onebyte";
    case Evidence::Kind::Controls:
        return "controls";
    case Evidence::Kind::Charset:
        return "charset";
    }
    return "?";
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.size() < 2)
            continue;
        const std::string bytes = FromHex(line.substr(2));
        Evidence evidence;
        std::string answer = "-";
        if (line[0] == 'r') {
            const UnicodeString text = Utf8ToUtf16Lenient(bytes);
            const EncodingVerdict verdict = WeighRepairs(text, 1, false);
            if (!verdict.repairs.empty())
                if (const auto repaired = UndoMisreadings(text, verdict.repairs.front().chain))
                    answer = ToHex(Utf16ToUtf8(*repaired));
            evidence = verdict.evidence;
        } else {
            if (const auto charset = TellSingleByte(bytes, &evidence, false))
                answer = IconvName(*charset);
        }
        std::printf("%s %zu %ld %s\n", KindName(evidence.kind), evidence.characters, evidence.lead,
                    answer.c_str());
    }
    return 0;
}
