/*
 * Reads the text form of a component tree into FormObject values by recursive descent. A single
 * position moves forward through the text, and each grammar rule consumes its own part: an object
 * reads its header, then properties and child objects until its 'end', and a property hands over
 * to the value rule, which picks the kind from the first character. A line counter moves along
 * with the position, so the first error stops the parse with an EReadError that names the line
 * reached.
 */
#include "FormText.h"

#include "Exceptions.h"
#include "TextCodec.h"

#include <cctype>

namespace {

class Parser
{
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit Parser(std::string_view text) : m_text(text) {}

    FormObject Document()
    {
        FormObject root = Object();
        SkipSpace();
        if (!AtEnd())
            Fail("text after the last 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string &what) const
    {
        throw EReadError(FormLine(m_line) + what);
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end matches no expected character or digit, so loops that test Peek() stop
    // there without a check of their own.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpace()
    {
        while (!AtEnd()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (m_text.substr(m_pos, 2) == "//") {
                // Stops before the newline, so that the outer loop counts it.
                while (!AtEnd() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    static bool IsNameChar(char c)
    {
        // The cast is needed because isalnum is undefined for negative char values, which bytes
        // above 0x7F can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    std::string Name()
    {
        SkipSpace();
        const size_t start = m_pos;
        while (!AtEnd() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        if (start == m_pos)
            Fail("a name was expected");
        return std::string(m_text.substr(start, m_pos - start));
    }

    void Expect(char c)
    {
        SkipSpace();
        if (Peek() != c)
            Fail(std::string("'") + c + "' was expected");
        ++m_pos;
    }

    FormObject Object()
    {
        SkipSpace();
        FormObject object;
        object.line = m_line;
        if (Name() != "object")
            Fail("'object' was expected");
        object.name = Name();
        Expect(':');
        object.className = Name();
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("'end' is missing for " + object.name);
            // Remembers the start of the word: a nested Object() reads the 'object' keyword
            // itself, so the parser steps back before calling it. The saved line is also the one
            // stored with a property, even when its value runs over several lines.
            const size_t mark = m_pos;
            const int line = m_line;
            const std::string word = Name();
            if (word == "end")
                return object;
            if (word == "object") {
                m_pos = mark;
                m_line = line;
                object.children.push_back(Object());
                continue;
            }
            Expect('=');
            object.properties.push_back({word, Value(), line});
        }
    }

    UnicodeString String()
    {
        ++m_pos; // opening quote
        std::string bytes;
        for (;;) {
            if (AtEnd() || m_text[m_pos] == '\n')
                Fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '\'') {
                // A doubled quote stands for one quote: 'It''s' yields It's. Strings in a list
                // therefore need space between them, since 'a''b' is one string.
                if (Peek() != '\'')
                    break;
                ++m_pos;
            }
            bytes.push_back(c);
        }
        auto text = Utf8ToUtf16(bytes);
        if (!text)
            Fail("a string is not valid UTF-8");
        return *text;
    }

    std::string Binary()
    {
        ++m_pos; // opening brace
        std::string bytes;
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("'}' is missing");
            if (Peek() == '}') {
                ++m_pos;
                return bytes;
            }
            const size_t start = m_pos;
            while (std::isxdigit(static_cast<unsigned char>(Peek())))
                ++m_pos;
            const std::string_view digits = m_text.substr(start, m_pos - start);
            // Space and line breaks may separate groups of digits but not split a pair: "4D 5A"
            // gives two bytes, "4D5 A" fails.
            if (digits.empty() || digits.size() % 2 != 0)
                Fail("binary data must be pairs of hexadecimal digits");
            // A window icon is some thousands of bytes: no string or stoi per byte.
            const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
            // The digits were checked above, so nibble needs no error case. Setting bit 0x20 folds
            // upper case to lower: "4F" gives 4 << 4 | 15, which is 79.
            for (size_t i = 0; i < digits.size(); i += 2)
                bytes.push_back(static_cast<char>(nibble(digits[i]) << 4 | nibble(digits[i + 1])));
        }
    }

    FormValue Value()
    {
        SkipSpace();
        FormValue value;
        const char c = Peek();
        if (c == '\'') {
            value.kind = FormValue::Kind::String;
            value.string = String();
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            value.kind = FormValue::Kind::Integer;
            const size_t start = m_pos++;
            while (std::isdigit(static_cast<unsigned char>(Peek())))
                ++m_pos;
            const std::string digits(m_text.substr(start, m_pos - start));
            // The limit of 12 characters, minus sign included, keeps the number well within long
            // long, so stoll cannot throw out_of_range.
            if (digits == "-" || digits.size() > 12)
                Fail("bad integer " + digits);
            value.integer = std::stoll(digits);
        } else if (c == '[') {
            value.kind = FormValue::Kind::Set;
            ++m_pos;
            SkipSpace();
            // The empty set is handled here because the loop below demands a name first, which
            // also makes a comma before ']' an error.
            if (Peek() == ']') {
                ++m_pos;
                return value;
            }
            for (;;) {
                value.set.push_back(Name());
                SkipSpace();
                if (Peek() == ']') {
                    ++m_pos;
                    break;
                }
                Expect(',');
            }
        } else if (c == '{') {
            value.kind = FormValue::Kind::Binary;
            value.bytes = Binary();
        } else if (c == '(') {
            value.kind = FormValue::Kind::StringList;
            ++m_pos;
            for (;;) {
                SkipSpace();
                if (Peek() == ')') {
                    ++m_pos;
                    break;
                }
                if (Peek() != '\'')
                    Fail("a string was expected in the list");
                value.strings.push_back(String());
            }
        } else {
            value.kind = FormValue::Kind::Identifier;
            // Anything else must be a name; at the end of the text or on stray punctuation Name()
            // fails.
            value.identifier = Name();
        }
        return value;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

} // namespace

FormObject ParseFormText(std::string_view text)
{
    return Parser(text).Document();
}

std::string FormLine(int line)
{
    // Ends in a colon and a space so that the message can be appended directly.
    return "Form description, line " + std::to_string(line) + ": ";
}
