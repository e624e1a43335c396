/*
 * Builds the test workbooks for the corrections import. writeListing fills the listing template
 * through the program's xls engine, copying one template row per equipment. correctWithLibreOffice
 * hands a whole batch of edits to lo_edit.py under python3 as one JSON jobs file, and returns as
 * text the first thing that failed.
 */
#include "ListingBooks.h"

#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace listingbooks {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

}   // namespace

void writeListing(const QString &path, const QString &installation, const std::vector<ListingRow> &rows)
{
    xls::Workbook book;
    book.open((xlsreaders::sourceDir() + QStringLiteral("/Relatorios/ListagemDefEquip.xls")).toStdString());
    book.setActiveSheet(1);
    book.setCellText(1, 1, utf8(QStringLiteral("ESTADO DA INSTALAÇÃO - ") + installation));
    book.setCellText(3, 1, utf8(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    // Row 6 is the template row. Each equipment gets a copy of it inserted at `at`, starting just
    // below it, and row 6 is deleted at the end: two equipment written at rows 7 and 8 end up at 6
    // and 7.
    int at = 7;
    for (const ListingRow &row : rows) {
        book.insertAndCopyRows(6, 6, at, 1);
        book.setCellInteger(at, 1, row.id);
        book.setCellText(at, 2, utf8(row.type));
        book.setCellText(at, 3, utf8(row.lastInspection));
        book.setCellText(at, 4, utf8(row.code));
        book.setCellText(at, 5, utf8(row.floor));
        book.setCellText(at, 6, utf8(row.designation));
        book.setCellInteger(at, 9, row.planPosition);
        book.setCellInteger(at, 10, row.card);
        book.setCellText(at, 11, utf8(row.manufacturer));
        book.setCellText(at, 26, "");
        book.setCellText(at, 27, "");
        ++at;
    }
    book.deleteRows(6, 1);
    book.save(path.toStdString());
}

QString correctWithLibreOffice(const std::vector<Correction> &corrections)
{
    QJsonArray jobs;
    for (const Correction &c : corrections) {
        QJsonArray cells;
        for (const Cell &cell : c.cells)
            cells.append(QJsonArray{cell.row, cell.col, QJsonValue::fromVariant(cell.value)});
        jobs.append(QJsonObject{
            {QStringLiteral("in"), c.in}, {QStringLiteral("out"), c.out}, {QStringLiteral("cells"), cells}});
    }
    // The temporary directory is removed when the function returns, and jobs.json with it, which
    // is after the script has finished with the file.
    QTemporaryDir dir;
    const QString jobsFile = dir.filePath(QStringLiteral("jobs.json"));
    QFile file(jobsFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(jobs).toJson()) < 0)
        return QStringLiteral("cannot write ") + jobsFile;
    file.close();
    QProcess python;
    // Merged channels put the script's error output into readAll, so the failure message carries
    // it.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {xlsreaders::sourceDir() + QStringLiteral("/tests/service/lo_edit.py"), jobsFile, QStringLiteral("240")});
    // Waits at most 300000 ms, which is five minutes. A timeout, a crash and a non-zero exit all
    // count as failure.
    if (!python.waitForFinished(300'000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QStringLiteral("lo_edit.py failed: ") + QString::fromUtf8(python.readAll());
    // A clean exit alone is not enough: each `out` file must also exist.
    for (const Correction &c : corrections)
        if (!QFile::exists(c.out))
            return QStringLiteral("lo_edit.py wrote no ") + c.out;
    return {};
}

}   // namespace listingbooks
