#include "Pictures.h"

#include <QBuffer>
#include <QImage>

namespace pictures {
namespace {

std::vector<std::uint8_t> encode(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / width, 128, 255 * y / height));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::vector<std::uint8_t> png(int width, int height)
{
    return encode(width, height, "PNG");
}

std::vector<std::uint8_t> jpeg(int width, int height)
{
    return encode(width, height, "JPEG");
}

} // namespace pictures
