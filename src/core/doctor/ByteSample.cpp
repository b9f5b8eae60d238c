#include "EncodingDoctor.h"

#include <algorithm>

namespace {

// Where a line longer than this is cut: before a byte that starts a character in UTF-8 (in a
// code page of a byte a character, any byte does).
constexpr size_t kLineMost = 4096;

bool Continues(char b)
{
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

} // namespace

void ByteSample::Add(std::string_view piece)
{
    m_size += piece.size();
    if (m_size <= m_most)
        m_text.append(piece);
    else
        std::string().swap(m_text);
    while (!piece.empty() && m_sample.size() < m_most) {
        const size_t end = piece.find('\n');
        std::string_view part = piece.substr(0, end);
        while (!part.empty()) {
            size_t take = std::min(part.size(), kLineMost - m_line.size());
            if (take < part.size()) {
                while (take > 0 && Continues(part[take]))
                    --take;
                if (take == 0 && m_line.empty()) // nothing starts a character: cut all the same
                    take = kLineMost;
            }
            m_line.append(part.substr(0, take));
            part.remove_prefix(take);
            if (!part.empty())
                EndLine();
        }
        if (end == std::string_view::npos)
            break;
        EndLine();
        piece.remove_prefix(end + 1);
    }
}

void ByteSample::EndLine()
{
    if (m_sample.size() < m_most && std::any_of(m_line.begin(), m_line.end(), [](char b) {
            return (static_cast<unsigned char>(b) & 0x80) != 0;
        })) {
        if (!m_sample.empty())
            m_sample += '\n';
        m_sample += m_line;
    }
    m_line.clear();
}

std::string ByteSample::Take()
{
    if (Whole())
        return std::move(m_text);
    EndLine();
    return std::move(m_sample);
}
