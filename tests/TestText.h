#pragma once

#include "UnicodeString.h"

#include <QString>

// UTF-16 text in and out of QString, for comparing with QCOMPARE.
inline QString Q(const UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size()));
}

inline UnicodeString U(const QString &s)
{
    return UnicodeString(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}
