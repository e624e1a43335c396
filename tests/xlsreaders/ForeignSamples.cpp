/*
 * Finds the sample workbooks that other writers made under the source tree's tests/xls/samples
 * directory, and lists them by name. A table names cells in those samples, with the BIFF record
 * kind that holds each one and the text a reader should give for it; sheets, rows and columns
 * count from 0. An external Python script reports which record kind each cell of a file actually
 * uses. The table's entries for one sample stay together, so a caller that reloads only when the
 * sample name changes reads each file once.
 */
#include "ForeignSamples.h"

#include "tests/support/XlsReaders.h"

#include <QDir>
#include <QProcess>

namespace foreign {

// Plain concatenation: an empty name yields the directory itself with a trailing slash, which
// allSamples lists.
QString samplePath(const QString &name)
{
    return xlsreaders::sourceDir() + QStringLiteral("/tests/xls/samples/") + name;
}

QStringList allSamples()
{
    // Only regular files ending in .xls, sorted by name, so the order is the same on every run and
    // lines up with any list built from it.
    return QDir(samplePath(QString())).entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name);
}

const std::vector<KnownCell> &knownCells()
{
    // A function-local static, built once on the first call and then returned by reference each
    // time; each entry gives sample, sheet, row, column, record kind and expected text.
    static const std::vector<KnownCell> cells{
        {"xlwt-cell-records.xls", 0, 0, 0, "LABELSST", "Texto partilhado"},
        {"xlwt-cell-records.xls", 0, 0, 1, "LABEL", "Texto em linha ç"},
        {"xlwt-cell-records.xls", 0, 1, 0, "RK", "42"},
        {"xlwt-cell-records.xls", 0, 1, 1, "NUMBER", "3.141592653589793"},
        {"xlwt-cell-records.xls", 0, 2, 0, "MULRK", "7"},
        {"xlwt-cell-records.xls", 0, 2, 1, "MULRK", "-3"},
        {"xlwt-cell-records.xls", 0, 2, 2, "MULRK", "0.25"},
        {"xlwt-cell-records.xls", 0, 3, 0, "RK", "12.5"},
        {"xlwt-cell-records.xls", 0, 3, 1, "NUMBER", "1000000000000000.5"},
        {"xlwt-cell-records.xls", 0, 4, 0, "FORMULA", "84"},
        {"xlwt-cell-records.xls", 0, 4, 1, "FORMULA", "Texto partilhado!"},
        {"xlwt-cell-records.xls", 0, 5, 0, "BOOLERR", "TRUE"},
        {"xlwt-cell-records.xls", 0, 5, 1, "BOOLERR", "FALSE"},
        {"xlwt-cell-records.xls", 0, 5, 2, "BOOLERR", "#DIV/0!"},
        {"xlwt-cell-records.xls", 0, 6, 0, "BLANK", ""},
        {"xlwt-cell-records.xls", 0, 7, 1, "MULBLANK", ""},
        {"xlwt-cell-records.xls", 0, 8, 0, "FORMULA", ""},   // xlwt caches an empty text
        {"libreoffice-chart-picture-formats.xls", 0, 0, 0, "LABELSST", "Mapa de extintores"},
        {"libreoffice-chart-picture-formats.xls", 0, 0, 3, "MULBLANK", ""},
        {"libreoffice-chart-picture-formats.xls", 0, 3, 1, "MULRK", "3"},
        {"libreoffice-chart-picture-formats.xls", 0, 3, 2, "MULRK", "6.5"},
        {"libreoffice-chart-picture-formats.xls", 0, 5, 2, "MULRK", "0.1"},
        {"libreoffice-chart-picture-formats.xls", 0, 6, 1, "RK", "250000"},
        {"libreoffice-chart-picture-formats.xls", 0, 6, 2, "NUMBER", "0.001"},
        {"libreoffice-chart-picture-formats.xls", 0, 7, 1, "RK", "-4"},
        {"libreoffice-chart-picture-formats.xls", 0, 7, 2, "NUMBER", "12345.678"},
        {"libreoffice-chart-picture-formats.xls", 0, 3, 4, "FORMULA", "EXT-01 x3"},
        {"libreoffice-chart-picture-formats.xls", 0, 9, 1, "FORMULA", "250018"},
        {"libreoffice-chart-picture-formats.xls", 0, 9, 2, "FORMULA", "#DIV/0!"},
        {"libreoffice-chart-picture-formats.xls", 0, 9, 3, "FORMULA", "TRUE"},
        {"libreoffice-chart-picture-formats.xls", 0, 14, 0, "BLANK", ""},
        {"libreoffice-chart-picture-formats.xls", 1, 0, 1, "FORMULA", "250018"},
        {"libreoffice-chart-picture-formats.xls", 1, 1, 1, "FORMULA", "EXT-02"},
        {"libreoffice-chart-picture-formats.xls", 1, 2, 0, "MULRK", "2.5"},
        {"poi-pictures-formats-two-sheets.xls", 0, 0, 0, "LABELSST", "Equipamentos por piso"},
        {"poi-pictures-formats-two-sheets.xls", 0, 0, 2, "MULBLANK", ""},
        {"poi-pictures-formats-two-sheets.xls", 0, 3, 2, "NUMBER", "4"},
        {"poi-pictures-formats-two-sheets.xls", 0, 3, 3, "NUMBER", "19.99"},
        {"poi-pictures-formats-two-sheets.xls", 0, 5, 3, "NUMBER", "0.3"},
        {"poi-pictures-formats-two-sheets.xls", 0, 3, 4, "BOOLERR", "TRUE"},
        {"poi-pictures-formats-two-sheets.xls", 0, 4, 4, "BOOLERR", "FALSE"},
        {"poi-pictures-formats-two-sheets.xls", 0, 7, 2, "FORMULA", "21"},
        {"poi-pictures-formats-two-sheets.xls", 0, 7, 3, "FORMULA", "EXT-100/Piso 0"},
        {"poi-pictures-formats-two-sheets.xls", 0, 7, 4, "BOOLERR", "#N/A"},
        {"poi-pictures-formats-two-sheets.xls", 0, 9, 5, "BLANK", ""},
        {"poi-pictures-formats-two-sheets.xls", 1, 0, 1, "FORMULA", "21"},
        {"poi-pictures-formats-two-sheets.xls", 1, 1, 1, "FORMULA", "Piso 0"},
        {"poi-pictures-formats-two-sheets.xls", 1, 2, 0, "NUMBER", "-0.5"},
        {"xlwt-formats-merges-bitmap.xls", 0, 0, 0, "LABELSST", "Relatório de inspeção"},
        {"xlwt-formats-merges-bitmap.xls", 0, 3, 2, "MULRK", "12.5"},
        {"xlwt-formats-merges-bitmap.xls", 0, 4, 3, "MULRK", "45031"},
        {"xlwt-formats-merges-bitmap.xls", 1, 0, 1, "RK", "99"},
    };
    return cells;
}

QStringList recordKinds(const QString &path)
{
    // Runs the record-listing script on the file and waits up to 60,000 ms. Whatever it printed to
    // standard output is split into lines with empty ones dropped, so a script that prints nothing
    // gives an empty list. Callers match lines of the form sheet row column kind.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {xlsreaders::sourceDir() + QStringLiteral("/tools/xlsamples/biff_records.py"), path});
    p.waitForFinished(60'000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}   // namespace foreign
