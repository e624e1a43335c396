#pragma once
// Picture files for the engine's addPicture, drawn and encoded by Qt.
#include <QString>

#include <cstdint>
#include <vector>

namespace pictures {

std::vector<std::uint8_t> png(int width, int height);
std::vector<std::uint8_t> jpeg(int width, int height);
// A photograph-like JPEG (noise that does not compress) of about `kilobytes`.
std::vector<std::uint8_t> photo(int kilobytes);
// In hex, as the POI reader reports it.
QString sha1(const std::vector<std::uint8_t> &bytes);

}   // namespace pictures
