/*
 * Turns an inspection into the plain data of a tip, and a tip or a single character into speech.
 * SpokenTip relies on the order TipOf gives the lines: the Unicode name must stay first, since the
 * figures are spoken right after it.
 */
#include "CodeTip.h"

#include "CodeInspector.h"

CodeTip TipOf(const CodeInspection &inspection)
{
    CodeTip tip;
    tip.heading = inspection.figures;
    tip.glyph = inspection.glyph;
    tip.abbreviated = inspection.abbreviated;
    tip.note = inspection.meaning;
    tip.lines = {inspection.unicode, inspection.encoded, inspection.tableNote};
    tip.fieldsHeading = inspection.codePagesHeading;
    for (const CodePageReading &reading : inspection.codePages)
        tip.fields.emplace_back(reading.label, reading.reading);
    return tip;
}

UnicodeString SpokenTip(const CodeTip &tip)
{
    std::vector<UnicodeString> parts;
    UnicodeString character = tip.glyph;
    if (!tip.note.empty())
        (character += u", ") += tip.note;
    parts.push_back(std::move(character));
    // The first line, the character's name, comes before the figures the tip shows above it.
    for (size_t i = 0; i < tip.lines.size(); ++i) {
        if (!tip.lines[i].empty())
            parts.push_back(tip.lines[i]);
        if (i == 0)
            parts.push_back(tip.heading);
    }
    // Without lines the loop above never runs, so the figures are added here.
    if (tip.lines.empty())
        parts.push_back(tip.heading);
    if (!tip.fieldsHeading.empty())
        parts.push_back(tip.fieldsHeading);
    for (const auto &[label, value] : tip.fields)
        parts.push_back((UnicodeString(label) += u": ") += value);
    UnicodeString spoken;
    for (const UnicodeString &part : parts) {
        if (part.empty())
            continue;
        // After "… znak 5 (ENQ)." only a space follows, so no stop is doubled.
        if (!spoken.empty())
            spoken += spoken.back() == u'.' ? u" " : u". "; // a line may end its own sentence
        spoken += part;
    }
    return spoken;
}

UnicodeString SpokenSymbol(char32_t codePoint)
{
    const CodeInspection inspection = InspectCharacter(codePoint);
    // A control character has at least a generic meaning from the inspector, so the bare Unicode
    // name is left for other characters.
    return inspection.meaning.empty() ? inspection.unicode
                                      : inspection.glyph + u", " + inspection.meaning;
}
