#pragma once
// Picture files for the engine's addPicture, drawn and encoded by Qt.
#include <QByteArray>

#include <cstdint>
#include <vector>

namespace pictures {

std::vector<std::uint8_t> png(int width, int height);
std::vector<std::uint8_t> jpeg(int width, int height);

} // namespace pictures
