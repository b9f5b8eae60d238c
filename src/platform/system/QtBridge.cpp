#include "QtBridge.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstring>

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
    qfont.setPixelSize(std::max(1, ScaledPx(std::abs(font.Height()), scale)));
    qfont.setBold(font.Style() & fsBold);
    qfont.setItalic(font.Style() & fsItalic);
    qfont.setUnderline(font.Style() & fsUnderline);
    qfont.setStrikeOut(font.Style() & fsStrikeOut);
    return qfont;
}

namespace {

quint32 Little(const std::string &bytes, size_t at, int size)
{
    quint32 value = 0;
    for (int i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// One image of an icon file that is a 32-bit bitmap with alpha, as icon tools write them, read
// directly; a null image for any other kind.
QImage Bitmap32(const std::string &bytes, size_t offset, size_t size)
{
    constexpr size_t kHeader = 40;
    if (size < kHeader || Little(bytes, offset, 4) != kHeader || Little(bytes, offset + 14, 2) != 32
        || Little(bytes, offset + 16, 4) != 0)
        return {};
    const auto width = static_cast<int>(Little(bytes, offset + 4, 4));
    const auto height = static_cast<int>(Little(bytes, offset + 8, 4)) / 2; // colour and mask
    if (width <= 0 || width > 256 || height <= 0 || height > 256
        || kHeader + size_t(width) * size_t(height) * 4 > size)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const char *pixels = bytes.data() + offset + kHeader;
    for (int y = 0; y < height; ++y) // rows bottom up, each pixel B, G, R, A: ARGB32's own order
        std::memcpy(image.scanLine(height - 1 - y), pixels + size_t(y) * size_t(width) * 4,
                    size_t(width) * 4);
    return image;
}

} // namespace

QIcon IconFromIco(const std::string &bytes)
{
    // The usual icon of 32-bit bitmaps is read here; anything else by Qt's icon plugin, which
    // would otherwise be loaded at every start for the window's icon.
    const size_t count = bytes.size() >= 6 ? Little(bytes, 4, 2) : 0;
    QIcon icon;
    bool direct = count > 0 && Little(bytes, 0, 4) == 0x00010000 && bytes.size() >= 6 + 16 * count;
    for (size_t i = 0; direct && i < count; ++i) {
        const size_t entry = 6 + 16 * i;
        const size_t size = Little(bytes, entry + 8, 4);
        const size_t offset = Little(bytes, entry + 12, 4);
        const QImage image = offset <= bytes.size() && size <= bytes.size() - offset
                                 ? Bitmap32(bytes, offset, size)
                                 : QImage();
        direct = !image.isNull();
        if (direct)
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (direct)
        return icon;

    icon = QIcon();
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
