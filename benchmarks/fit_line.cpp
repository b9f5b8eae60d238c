// Reads one line of UTF-8 text on standard input and writes, with a byte-order mark, the
// longest start of it (whole code points) that a pane takes as one line: what the layout
// benchmark loads, each kind of text at the limit of what a line may cost.
#include "MemoText.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The UTF-16 of the UTF-8 text, and where each code point begins in both.
void Decode(const std::string &bytes, UnicodeString &text, std::vector<size_t> &units,
            std::vector<size_t> &offsets)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        units.push_back(text.size());
        offsets.push_back(i);
        if (cp >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    units.push_back(text.size());
    offsets.push_back(bytes.size());
}

} // namespace

int main()
{
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)), {});
    UnicodeString text;
    std::vector<size_t> units, offsets;
    Decode(bytes, text, units, offsets);
    const auto fits = [&](size_t codePoints) {
        return FitsMemo(MeasureMemoText(text.substr(0, units[codePoints])));
    };
    size_t low = 0, high = units.size() - 1; // fits(low), and nothing beyond high does
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    std::cout << "\xEF\xBB\xBF" << bytes.substr(0, offsets[low]);
    std::cerr << units[low] << " units\n";
}
