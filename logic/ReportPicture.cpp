#include "logic/ReportPicture.h"

#include "xls/Workbook.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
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

QImage decodePhoto(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("A fotografia não é uma imagem JPEG válida (%1 bytes): %2")
                                     .arg(bytes.size())
                                     .arg(reader.errorString())
                                     .toStdString());
    return image;
}

void writeScratch(const QString &programFolder, const QByteArray &bytes)
{
    QFile file(scratchFile(programFolder));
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
    book.addPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), row, col, row + rowSpan, col + colSpan);
}

}   // namespace reportpicture
