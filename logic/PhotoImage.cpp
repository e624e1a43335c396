/*
 * Turns stored JPEG bytes into an image fitted to a box, refusing empty data, data that is not
 * JPEG, headers whose size would need too much memory, and damaged data. decode reads only the
 * header first and fits its size to the box with fitted. It then derives a memory cap with
 * decodeLimitMegabytes and estimates libjpeg's intermediate bitmap with decodedBytes, all before
 * any pixel is read. The cap is installed program-wide through AllocationLimit only for the one
 * read.
 */
#include "logic/PhotoImage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QtMath>
#include <algorithm>

namespace photo {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr int kFloorMegabytes = 32;
constexpr int kBytesPerPixel = 4;

// QImageReader's cap is program-wide: set for one decode, given back after it.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : m_previous(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int m_previous;
};

QSize fitted(const QSize &full, const QSize &box)
{
    if (!box.isValid() || box.isEmpty() || (full.width() <= box.width() && full.height() <= box.height()))
        return full;
    // expandedTo keeps a very thin photo at least one pixel on each side: 10000×1 fitted into
    // 100×100 scales to 100×0, which becomes 100×1.
    return full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The bitmap libjpeg decodes into before the last smooth scaling: the full
// size times n/8, with n the smallest eighth that still covers `shown`.
qint64 decodedBytes(const QSize &full, const QSize &shown)
{
    const double factor = std::min(double(full.width()) / shown.width(), double(full.height()) / shown.height());
    // For example, a full 4000×3000 shown at 1000×750 gives factor 4 and eighths = ceil(2) = 2, so
    // the decode is 1000×750, about 3 MB.
    const int eighths = std::clamp(qCeil(8 / factor), 1, 8);
    const qint64 width = (qint64(full.width()) * eighths + 7) / 8;
    const qint64 height = (qint64(full.height()) * eighths + 7) / 8;
    return width * height * kBytesPerPixel;
}

}   // namespace

int decodeLimitMegabytes(const QSize &shown)
{
    const qint64 shownBytes = qint64(shown.width()) * shown.height() * kBytesPerPixel;
    // Rounds up to whole megabytes. For example, 1920×1080 shown is 8,294,400 bytes; eight times
    // that is about 63.3 MB, which rounds up to 64, above the floor.
    return int(std::max<qint64>(kFloorMegabytes, (8 * shownBytes + kMegabyte - 1) / kMegabyte));
}

Decoded decode(const QByteArray &bytes, const QSize &box)
{
    if (bytes.size() <= 4)
        return {{}, QStringLiteral("não há fotografia")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // With format detection off, the reader tries only the JPEG handler, so anything that is not
    // JPEG gives an invalid size below.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return {{}, QStringLiteral("os dados não são uma imagem JPEG")};
    const QSize shown = fitted(full, box);
    const int limit = decodeLimitMegabytes(shown);
    if (decodedBytes(full, shown) > limit * kMegabyte)
        return {{},
                QStringLiteral("a imagem diz ter %1 × %2 pontos, mais do que uma fotografia pode ter")
                    .arg(full.width())
                    .arg(full.height())};
    if (shown != full)
        reader.setScaledSize(shown);
    const AllocationLimit cap(limit);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("os dados da imagem JPEG estão danificados")};
    return {image, {}};
}

QSize screenBox()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1920, 1080);
    return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

}   // namespace photo
