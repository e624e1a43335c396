/*
 * Moves a report's photograph into a workbook through the scratch file. placeableBytes picks the
 * bytes to place, writeScratch stores them under the program folder, and AdicionarFotoXls reads
 * the file back and anchors it on the active sheet. writeScratch must run before AdicionarFotoXls,
 * which does nothing when the file is absent.
 */
#include "logic/ReportPicture.h"

#include "xls/Workbook.h"

#include <QBuffer>
#include <QFile>
#include <stdexcept>

namespace reportpicture {

QString scratchFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("Relatorios/Foto.png");
}

QByteArray LerFicheiroBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray placeableBytes(const QByteArray &stored, const QImage &shown)
{
    static const QByteArray jpeg("\xFF\xD8\xFF", 3);
    static const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // Stored bytes that begin with either signature pass through unchanged; anything else is
    // replaced by `shown`, saved as JPEG at quality 90.
    if (stored.startsWith(jpeg) || stored.startsWith(png))
        return stored;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    shown.save(&buffer, "JPEG", 90);
    return encoded;
}

void writeScratch(const QString &programFolder, const QByteArray &bytes)
{
    QFile file(scratchFile(programFolder));
    // A short write fails as well, so a partly written photograph is reported rather than placed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Não foi possível escrever \"%1\": %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

void AdicionarFotoXls(xls::Workbook &book, const QString &programFolder, int row, int col, int rowSpan, int colSpan)
{
    const QString file = scratchFile(programFolder);
    if (!QFile::exists(file))
        return;
    const QByteArray bytes = LerFicheiroBytes(file);
    // The anchor spans whole cells, e.g. row 10 with rowSpan 20 runs from the top of row 10 to the
    // top of row 30.
    book.addPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), row, col, row + rowSpan, col + colSpan,
                    kTopOffset);
}

}   // namespace reportpicture
