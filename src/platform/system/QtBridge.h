#pragma once

// Conversions between the layer's types and Qt's, for the layer's own sources only.

#include "Colors.h"
#include "Font.h"
#include "UnicodeString.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cmath>
#include <string>

inline QString ToQString(const UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline UnicodeString FromQString(const QString &text)
{
    return UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()),
                         static_cast<size_t>(text.size()));
}

// A length times a scale (the form's, or the screen's pixel ratio), rounded to whole pixels.
inline int ScaledPx(double value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// The palette role a system colour stands for.
QPalette::ColorRole SystemColorRole(TColor color);

// A colour as drawn with the given palette.
QColor ToQColor(TColor color, const QPalette &palette);

// The Qt font for a layout font at the given scale. Faces the system lacks are replaced by
// installed ones of the same metrics.
QFont ToQFont(const TFont &font, double scale);

class QIcon;

// The images of an .ico file, each size as one of the icon's images; null when none is read.
QIcon IconFromIco(const std::string &bytes);
