/*
 * Builds the workbooks that the corrections-import tests read. writeListing fills the
 * installation-state listing of installation 1 into the program's XLS template.
 * correctWithLibreOffice sends a batch of cell edits to a Python script that drives LibreOffice,
 * as one JSON array in a temporary directory. Success depends on a zero exit and on every output
 * file existing. Any failure comes back as a message, not an exception.
 */
#include "ListingBooks.h"

#include "reports/logic/InstallationState.h"
#include "tests/support/XlsReaders.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace listingbooks {

void writeListing(db::Connection &connection, const QString &path)
{
    reports::ReportQueries queries(&connection);
    // The template is read from the source directory, not the build directory, and the listing is
    // dated with the current day.
    reports::writeReport(reports::installationStateListing(queries, QStringLiteral("Instalação 1"),
                                                           QDate::currentDate(), [] { return 1; }),
                         xlsreaders::sourceDir() + QStringLiteral("/Relatorios/ListagemDefEquip.xls"), path);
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
    // The directory and the jobs file in it are deleted when the function returns, after the
    // script has been waited for.
    QTemporaryDir dir;
    const QString jobsFile = dir.filePath(QStringLiteral("jobs.json"));
    QFile file(jobsFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(jobs).toJson()) < 0)
        return QStringLiteral("cannot write ") + jobsFile;
    file.close();
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {xlsreaders::sourceDir() + QStringLiteral("/tests/admin/lo_edit.py"), jobsFile, QStringLiteral("240")});
    // The wait lasts up to 300 000 ms. A timeout, a crash and a nonzero exit all return the
    // script's merged stdout and stderr.
    if (!python.waitForFinished(300'000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QStringLiteral("lo_edit.py failed: ") + QString::fromUtf8(python.readAll());
    // A clean exit is not enough: the first missing output file is named in the message.
    for (const Correction &c : corrections)
        if (!QFile::exists(c.out))
            return QStringLiteral("lo_edit.py wrote no ") + c.out;
    return {};
}

}   // namespace listingbooks
