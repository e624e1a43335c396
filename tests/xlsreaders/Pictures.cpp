/*
 * Draws test images in memory with QImage, encodes them to PNG or JPEG bytes, and hashes bytes
 * with SHA-1 as lowercase hex. The gradient and the seeded noise depend only on the arguments, so
 * equal arguments draw equal pixels.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>

namespace pictures {
namespace {

std::vector<std::uint8_t> encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An encoding Qt cannot write gives an empty vector.
    if (!image.save(&buffer, format))
        return {};
    return {bytes.begin(), bytes.end()};
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / width, 128, 255 * y / height));
    return image;
}

}   // namespace

std::vector<std::uint8_t> png(int width, int height)
{
    return encode(gradient(width, height), "PNG");
}

std::vector<std::uint8_t> jpeg(int width, int height)
{
    return encode(gradient(width, height), "JPEG");
}

std::vector<std::uint8_t> photo(int kilobytes)
{
    // Noise costs about 0.6 bytes a pixel at Qt's default JPEG quality.
    const int side = int(std::sqrt(kilobytes * 1024 / 0.6));
    QImage image(side, side, QImage::Format_RGB32);
    // Seeded with the size, so each call with the same size draws the same noise; the alpha byte
    // is forced to 0xFF.
    QRandomGenerator random(kilobytes);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return encode(image, "JPEG");
}

QString sha1(const std::vector<std::uint8_t> &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha1)
            .toHex());
}

}   // namespace pictures
