/*
 * Builds a context menu whose entries each hold a finished caption and a function that repairs
 * whatever text it is later given. The text is weighed as a whole first; only when that yields no
 * repair is a plan by lines made, so the menu offers whole-text repairs or line repairs, not both.
 * Both kinds end in RepairLines. With neither, the menu has no items and its last caption tells
 * why.
 */
#include "EncodingMenu.h"

#include "EncodingDoctor.h"

namespace {

// How the repaired text starts, on one line.
UnicodeString Start(const UnicodeString &text)
{
    constexpr size_t kShown = 30;
    UnicodeString start;
    // A control character becomes one space, and is dropped at the start or after a space:
    // "\r\nA\r\nB" gives "A B". Ordinary spaces are kept as they are.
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
    EncodingVerdict verdict = WeighRepairs(text);
    // Misread in part (two texts joined, one of them misread): each chain mends the lines that
    // need it.
    const RepairPlan plan = verdict.repairs.empty() ? PlanRepair(text, verdict) : RepairPlan();
    std::vector<EncodingRepair> &repairs = verdict.repairs;
    const bool none = plan.chains.empty() && repairs.empty();
    TMemoReplaceMenu menu{u"Opravit kódování",
                          u'O',
                          {},
                          none && plan.cannotTell ? u"Opravit kódování: nelze určit"
                          : none && LooksMisread(text)
                              ? u"Opravit kódování: text vypadá špatně přečtený, žádná oprava ho "
                                u"neobnoví"
                              : u"Opravit kódování: text vypadá správně"};
    // Each entry owns its plan, since verdict and plan are gone by the time it is chosen.
    const auto add = [&menu](UnicodeString caption, RepairPlan linePlan) {
        menu.items.push_back(
            {std::move(caption), [linePlan = std::move(linePlan)](const UnicodeString &replaced) {
                 RepairedLines repaired;
                 RepairLines(replaced, linePlan, repaired);
                 return std::optional<UnicodeString>(std::move(repaired.text));
             }});
    };
    for (EncodingRepair &repair : repairs) {
        // The caption has to be built first: the chain is moved out of repair when the entry is
        // added.
        UnicodeString caption = ChainInWords(repair.chain);
        // Never a plain repair where bytes the misreading lost cannot be told.
        if (repair.unrestored != 0)
            caption += u" (částečně)";
        (caption += u": ") += Start(repair.start);
        add(std::move(caption), RepairPlan{{std::move(repair.chain)}, true});
    }
    for (const std::vector<Misreading> &chain : plan.chains) {
        RepairedLines repaired;
        // This run only counts lines for the caption, such as "řádky: 3 z 10"; the entry repairs
        // anew when chosen.
        RepairLines(text, RepairPlan{{chain}, false}, repaired);
        UnicodeString caption = ChainInWords(chain);
        caption += u" (řádky: " + DecimalText(repaired.changed) + u" z "
                   + DecimalText(repaired.lines) + u")";
        add(std::move(caption), RepairPlan{{chain}, false});
    }
    return menu;
}
