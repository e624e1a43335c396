#pragma once

// Stored photographs (JPEG data) decoded for showing. A phone's photo has some
// 50 million pixels, four bytes each once decoded: it is decoded scaled down to
// what is shown (libjpeg reduces while decoding), never as the full bitmap, and
// under a memory cap suited to that size, so that a picture whose header
// promises far more pixels than any photo (a decompression bomb) is refused
// instead of exhausting memory.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace photo {

struct Decoded {
    QImage image;      // null when the photo cannot be shown
    QString problem;   // why not, in Portuguese ("" when shown)
};

// The photo scaled to fit `box` keeping its proportions (never enlarged).
// Photos of 4 bytes or fewer count as no photo.
Decoded decode(const QByteArray &bytes, const QSize &box);

// The largest size a photo is shown at: the screen's, in device pixels.
QSize screenBox();

// The memory cap of one decode, in megabytes, for a photo shown at `shown`:
// eight times the shown bitmap, and never below 32 MB (enough for photos of
// some 500 million pixels, which libjpeg decodes at an eighth of their side).
int decodeLimitMegabytes(const QSize &shown);

}   // namespace photo
