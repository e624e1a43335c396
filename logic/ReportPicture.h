#pragma once

// The photographs of the photo reports go into the workbook through a scratch
// file, "Foto.png" in the templates' folder: the photograph is written there
// and read back for each block, and the file stays after the run. It holds the
// stored JPEG data as it came from the database (the engine reads the picture's
// kind from its bytes), so nothing is re-encoded.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace xls {
class Workbook;
}

namespace reportpicture {

// The scratch file under the program's folder (with its trailing separator):
// programFolder + "Relatorios/Foto.png".
QString scratchFile(const QString &programFolder);

// The whole content of a file, read without locking it against other programs;
// empty when the file does not exist.
QByteArray LerFicheiroBytes(const QString &fileName);

// What the workbook gets of a photograph: its stored bytes when they are JPEG
// or PNG data as the workbook takes them, else `shown` (the photo as decoded
// for showing, already scaled down) encoded as JPEG.
QByteArray placeableBytes(const QByteArray &stored, const QImage &shown);

// Writes the photograph to the scratch file; throws std::runtime_error when it cannot.
void writeScratch(const QString &programFolder, const QByteArray &bytes);

// How far below its first row's top a photograph begins, in 256ths of the
// row: LibreOffice prints a picture whose top touches a page break on the page
// before as well, as a hairline at its foot, and a photograph often starts a page.
inline constexpr int kTopOffset = 1;

// Adds the scratch file's picture to the active sheet, from the top-left corner
// of (row, col), kTopOffset below it, to that of (row + rowSpan, col + colSpan),
// moving with its cells without resizing. Nothing happens when the scratch file
// does not exist.
void AdicionarFotoXls(xls::Workbook &book, const QString &programFolder, int row, int col, int rowSpan, int colSpan);

}   // namespace reportpicture
