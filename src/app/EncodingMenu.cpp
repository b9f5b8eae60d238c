#include "EncodingMenu.h"

#include "EncodingDoctor.h"

namespace {

// How the repaired text starts, on one line.
UnicodeString Start(const UnicodeString &text)
{
    constexpr size_t kShown = 30;
    UnicodeString start;
    for (size_t i = 0; i < text.size() && start.size() < kShown; ++i) {
        const char16_t c = text[i];
        const bool space = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (!(space && (start.empty() || start.back() == u' ')))
            start += space ? u' ' : c;
    }
    if (start.size() < text.size() && start.size() >= kShown)
        start += u'…';
    return start;
}

} // namespace

TMemoReplaceMenu EncodingRepairMenu(const UnicodeString &text)
{
    TMemoReplaceMenu menu{u"Opravit kódování", u'O', {}, u"Opravit kódování: text vypadá správně"};
    for (EncodingRepair &repair : RepairEncoding(text)) {
        UnicodeString caption = ChainInWords(repair.chain);
        (caption += u": ") += Start(repair.start);
        menu.items.push_back(
            {std::move(caption), [chain = std::move(repair.chain)](UnicodeString replaced) {
                 return UndoMisreadings(std::move(replaced), chain);
             }});
    }
    return menu;
}
