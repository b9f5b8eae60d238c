/*
 * Turns the program's own colours, fonts and icon data into their Qt counterparts. System colours
 * are looked up in the palette the caller passes, while other colours are unpacked from their
 * bytes.
 */
#include "QtBridge.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <cmath>

QPalette::ColorRole SystemColorRole(TColor color)
{
    switch (color) {
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        return QPalette::WindowText;
    case clBtnFace:
    default:
        return QPalette::Window;
    }
}

QColor ToQColor(TColor color, const QPalette &palette)
{
    if (IsSystemColor(color))
        return palette.color(SystemColorRole(color));
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont ToQFont(const TFont &font, double scale)
{
    QString family = ToQString(font.Name());
    if (family == QLatin1String("Tahoma"))
        family = QStringLiteral("DejaVu Sans"); // 13 pixels of text height at 11, as Tahoma
    else if (family == QLatin1String("Courier New"))
        family = QStringLiteral("Liberation Mono"); // metric-compatible
    QFont qfont(family);
    // The sign of the height is dropped, and the size is kept at 1 or more because Qt refuses a
    // pixel size of 0.
    qfont.setPixelSize(std::max(1, ScaledPx(std::abs(font.Height()), scale)));
    qfont.setBold(font.Style() & fsBold);
    qfont.setItalic(font.Style() & fsItalic);
    qfont.setUnderline(font.Style() & fsUnderline);
    qfont.setStrikeOut(font.Style() & fsStrikeOut);
    return qfont;
}

QIcon IconFromIco(const std::string &bytes)
{
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    // Images that cannot be decoded are left out, so data with none that can gives a null icon.
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
