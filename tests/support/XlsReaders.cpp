/*
 * Compares what the spreadsheet readers saw and gives their cells a common text form. Cells print
 * through decimalText and formatSignature, so xlrd and POI can be checked with string equality.
 * disagreements() walks sheets by position and, through compareSheets, by cell position, merges,
 * row heights, column widths and page breaks. officeArtProblems() checks drawing and shape ids in
 * POI's output against the drawing group. The lookup helpers on Sheet, CellIndex, Workbook and the
 * LibreOffice view return null or empty when nothing matches.
 */
#include "XlsReaders.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace xlsreaders {
namespace {

// Rows and columns outside the parsed CSV, negative ones included, read as empty rather than
// failing.
QString field(const QList<QStringList> &rows, int row, int col)
{
    if (row < 0 || row >= rows.size() || col < 0 || col >= rows[row].size())
        return {};
    return rows[row][col];
}

// Two numbers compare by numeric value; every other kind falls back to QJsonValue equality.
bool sameDouble(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    return a == b;
}

QString describe(const Cell &c)
{
    return c.type + QLatin1Char(':') + c.text() + QStringLiteral(" xf=") + QString::number(c.xf) + QLatin1Char(' ')
        + c.formatSignature();
}

// Cells are matched by (row, col), not by list order. The maps hold pointers into x.cells and
// p.cells, which stay valid only while both sheets live.
void compareSheets(const Sheet &x, const Sheet &p, QStringList &out)
{
    const QString where = QLatin1Char('[') + x.name + QStringLiteral("] ");
    QMap<QPair<int, int>, const Cell *> xc, pc;
    for (const Cell &c : x.cells)
        xc.insert({c.row, c.col}, &c);
    for (const Cell &c : p.cells)
        pc.insert({c.row, c.col}, &c);
    for (auto it = xc.begin(); it != xc.end(); ++it) {
        const Cell *other = pc.value(it.key());
        const QString at = where + QStringLiteral("R%1C%2 ").arg(it.key().first).arg(it.key().second);
        if (!other)
            out << at + QStringLiteral("only xlrd reads ") + describe(*it.value());
        else if (it.value()->type != other->type || !sameDouble(it.value()->value, other->value)
                 || it.value()->xf != other->xf || it.value()->formatSignature() != other->formatSignature())
            out << at + QStringLiteral("xlrd ") + describe(*it.value()) + QStringLiteral(" / POI ") + describe(*other);
    }
    for (auto it = pc.begin(); it != pc.end(); ++it)
        if (!xc.contains(it.key()))
            out << where + QStringLiteral("R%1C%2 only POI reads ").arg(it.key().first).arg(it.key().second)
                    + describe(*it.value());
    // Both merge lists were sorted in sheetFrom, so this tests the same set of ranges, not the
    // same printing order.
    if (x.merges != p.merges)
        out << where + QStringLiteral("merged ranges differ");
    // Only rows that xlrd marks custom are checked. A row POI lacks shows its height as -1.
    for (const RowInfo &r : x.rows) {
        const RowInfo *other = p.rowInfo(r.row);
        if (r.custom && (!other || other->height != r.height))
            out << where
                    + QStringLiteral("row %1: xlrd height %2, POI %3")
                          .arg(r.row)
                          .arg(r.height)
                          .arg(other ? other->height : -1);
    }
    // A column that only one reader lists is not reported; only widths both give are compared.
    for (auto it = x.columnWidths.begin(); it != x.columnWidths.end(); ++it)
        if (p.columnWidths.contains(it.key()) && p.columnWidths.value(it.key()) != it.value())
            out << where
                    + QStringLiteral("column %1: xlrd width %2, POI %3")
                          .arg(it.key())
                          .arg(it.value())
                          .arg(p.columnWidths.value(it.key()));
    if (x.rowBreaks != p.rowBreaks)
        out << where + QStringLiteral("page breaks differ");
}

}   // namespace

// Fixed notation with the shortest digits that read back exactly: 1e20 prints as
// "100000000000000000000" and 0.1 as "0.1". Negative zero compares equal to 0, so it prints as "0"
// as well.
QString decimalText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buf[400];
    // Fixed notation can need hundreds of digits for tiny values, hence the large buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Numbers go through decimalText and booleans become TRUE or FALSE, so both readers' cells give
// the same text for the same value.
QString Cell::text() const
{
    if (type == QLatin1String("number"))
        return decimalText(value.toDouble());
    if (type == QLatin1String("bool"))
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value.toString();
}

QString Cell::formatSignature() const
{
    QStringList b;
    for (int s : borders)
        b << QString::number(s);
    // fontName and numberFormat fill %5 and %6 in one call. Borders are joined with commas, as in
    // "1,0,2,0".
    return QStringLiteral("colour=%1 bold=%2 italic=%3 height=%4 font=%5 format=%6 fill=%7/%8 borders=%9 align=%10")
        .arg(fontColour)
        .arg(bold)
        .arg(italic)
        .arg(fontHeight)
        .arg(fontName, numberFormat)
        .arg(fillPattern)
        .arg(fillColour)
        .arg(b.join(QLatin1Char(',')))
        .arg(hAlign);
}

// A linear scan for each call; CellIndex serves repeated lookups.
const Cell *Sheet::cell(int row, int col) const
{
    for (const Cell &c : cells)
        if (c.row == row && c.col == col)
            return &c;
    return nullptr;
}

QString Sheet::text(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->text() : QString();
}

const RowInfo *Sheet::rowInfo(int row) const
{
    for (const RowInfo &r : rows)
        if (r.row == row)
            return &r;
    return nullptr;
}

QList<Shape> Sheet::pictures() const
{
    QList<Shape> out;
    for (const Shape &s : shapes)
        if (s.objectType == 8)
            out.append(s);
    return out;
}

// Stores indices into sheet.cells by position. The sheet is held by reference and must outlive the
// index.
CellIndex::CellIndex(const Sheet &sheet) : m_sheet(sheet)
{
    m_at.reserve(sheet.cells.size());
    for (qsizetype i = 0; i < sheet.cells.size(); ++i)
        m_at.insert({sheet.cells[i].row, sheet.cells[i].col}, i);
}

const Cell *CellIndex::cell(int row, int col) const
{
    const auto it = m_at.constFind({row, col});
    return it == m_at.cend() ? nullptr : &m_sheet.cells[*it];
}

QString CellIndex::text(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->text() : QString();
}

const Sheet *Workbook::sheet(const QString &name) const
{
    for (const Sheet &s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : sheets)
        names << s.name;
    return names;
}

QString LibreOfficeSheet::value(int row, int col) const
{
    return field(values, row, col);
}

QString LibreOfficeSheet::shownText(int row, int col) const
{
    return field(shown, row, col);
}

int LibreOfficeSheet::pictures() const
{
    return int(std::count_if(shapes.begin(), shapes.end(), [](const LibreOfficeShape &s) {
        return s.type == QLatin1String("com.sun.star.drawing.GraphicObjectShape");
    }));
}

const LibreOfficeSheet *LibreOfficeView::sheet(const QString &name) const
{
    for (const LibreOfficeSheet &s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Drawing ids must be unique, and shape ids unique across the whole workbook. No shape id may be
// above its drawing's last id, and no last id above the group's spidMax.
QStringList officeArtProblems(const Workbook &poi)
{
    QStringList out;
    QSet<int> spids, dgIds;
    int drawings = 0;
    for (const Sheet &s : poi.sheets) {
        // A dgId of 0 means the sheet has no drawing; shapes on such a sheet are reported, and the
        // sheet is left out of the drawing count.
        if (s.dgId == 0) {
            if (!s.shapes.isEmpty())
                out << QStringLiteral("[%1] shapes without a drawing").arg(s.name);
            continue;
        }
        ++drawings;
        if (dgIds.contains(s.dgId))
            out << QStringLiteral("[%1] drawing id %2 used twice").arg(s.name).arg(s.dgId);
        dgIds.insert(s.dgId);
        if (s.dgLastSpid > poi.spidMax)
            out << QStringLiteral("[%1] last shape id %2 above the group's maximum %3")
                       .arg(s.name)
                       .arg(s.dgLastSpid)
                       .arg(poi.spidMax);
        for (const Shape &sh : s.shapes) {
            if (spids.contains(sh.spid))
                out << QStringLiteral("[%1] shape id %2 used twice").arg(s.name).arg(sh.spid);
            spids.insert(sh.spid);
            // Each cluster spans 1024 ids, starting from 1024. For example, spid 2049 gives 2049 /
            // 1024 - 1 = 1, so idClusters[1] must belong to this drawing.
            const int cluster = sh.spid / 1024 - 1;
            if (cluster < 0 || cluster >= poi.idClusters.size() || poi.idClusters[cluster].first != s.dgId)
                out << QStringLiteral("[%1] shape id %2 outside the id clusters of drawing %3")
                           .arg(s.name)
                           .arg(sh.spid)
                           .arg(s.dgId);
            if (sh.spid > s.dgLastSpid)
                out << QStringLiteral("[%1] shape id %2 above the drawing's last id %3")
                           .arg(s.name)
                           .arg(sh.spid)
                           .arg(s.dgLastSpid);
        }
    }
    // Compares the sheets that have a drawing with the count the drawing group records.
    if (drawings != poi.drawingsSaved)
        out << QStringLiteral("%1 drawings, the drawing group counts %2").arg(drawings).arg(poi.drawingsSaved);
    return out;
}

QStringList disagreements(const Workbook &xlrd, const Workbook &poi)
{
    QStringList out;
    // Without two readable workbooks there is nothing to compare, so both errors come back as a
    // single line.
    if (!xlrd.ok() || !poi.ok())
        return {QStringLiteral("xlrd: ") + xlrd.error + QStringLiteral(" / POI: ") + poi.error};
    // Sheets are compared by position, so differing names or counts stop the comparison here.
    if (xlrd.sheetNames() != poi.sheetNames())
        return {QStringLiteral("sheet names: xlrd ") + xlrd.sheetNames().join(QLatin1Char(','))
                + QStringLiteral(" / POI ") + poi.sheetNames().join(QLatin1Char(','))};
    if (xlrd.activeSheet != poi.activeSheet)
        out << QStringLiteral("active sheet: xlrd %1, POI %2").arg(xlrd.activeSheet).arg(poi.activeSheet);
    if (xlrd.xfCount != poi.xfCount)
        out << QStringLiteral("formats: xlrd %1, POI %2").arg(xlrd.xfCount).arg(poi.xfCount);
    for (qsizetype i = 0; i < xlrd.sheets.size(); ++i)
        compareSheets(xlrd.sheets[i], poi.sheets[i], out);
    return out;
}

bool sameNumber(const QString &csvText, double value)
{
    bool ok = false;
    const double read = csvText.toDouble(&ok);
    if (!ok)
        return false;
    // A relative tolerance of 1e-14, but at least 1e-14 in absolute terms. For 1000 it allows
    // 1e-11; for 0.001 it still allows 1e-14.
    return std::fabs(read - value) <= 1e-14 * std::max(1.0, std::fabs(value));
}

}   // namespace xlsreaders
