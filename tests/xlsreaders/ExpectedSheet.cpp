/*
 * Predicts how a sheet should look after the engine copies or deletes rows or writes cells, so
 * tests can compare a reader's view against it. insertCopies and deleteRows move cells, merges,
 * row info, page breaks, drawing anchors and the free-format positions with the same row
 * arithmetic. write and setRowHeight record single edits. differences lists each mismatch with an
 * actual sheet as readable text. freeFormat holds positions whose format is not checked, and
 * looseShapes holds indexes into sheet.shapes of drawings whose bottom row is not checked; both
 * are rebuilt whenever rows move or drawings are dropped.
 */
#include "ExpectedSheet.h"

#include <algorithm>

using xlsreaders::Cell;
using xlsreaders::Merge;
using xlsreaders::RowInfo;
using xlsreaders::Shape;

namespace {

// Where an old row lands when `count` rows open at `at` (count > 0) or the
// rows at..at-count-1 go (count < 0; -1 for a removed row).
int moved(int row, int at, int count)
{
    if (row < at)
        return row;
    // Example: with at=5, count=3, row 4 stays and row 5 becomes 8; with at=5, count=-2, rows 5
    // and 6 give -1 and row 7 becomes 5.
    if (count < 0 && row < at - count)
        return -1;
    return row + count;
}

template<typename T, typename RowOf>
void sortByRow(QList<T> &items, RowOf rowOf)
{
    // Stable, so items on the same row keep their relative order.
    std::stable_sort(items.begin(), items.end(), [&](const T &a, const T &b) { return rowOf(a) < rowOf(b); });
}

}   // namespace

void ExpectedSheet::insertCopies(int first, int last, int dest, int count)
{
    const int height = last - first + 1;
    // Example: first=2, last=3, dest=10, count=2 gives height 2 and shift 4; the copies land on
    // rows 10–11 and 12–13, and old rows from 10 on move down by 4.
    const int shift = height * count;
    auto inBlock = [&](int row) { return row >= first && row <= last; };
    // The copies are taken before anything moves: the block lies above dest.
    QList<Cell> cells;
    QList<Merge> merges;
    QList<RowInfo> rows;
    QList<int> breaks;
    QList<Shape> shapes;
    for (int n = 0; n < count; ++n) {
        const int offset = dest + n * height - first;
        // Cells and row info are copied when their row is in the block; merges and drawings are
        // copied only when both their first and last rows are inside it.
        for (Cell c : sheet.cells)
            if (inBlock(c.row)) {
                c.row += offset;
                cells << c;
            }
        for (Merge m : sheet.merges)
            if (inBlock(m.firstRow) && inBlock(m.lastRow)) {
                m.firstRow += offset;
                m.lastRow += offset;
                merges << m;
            }
        for (RowInfo r : sheet.rows)
            if (inBlock(r.row)) {
                r.row += offset;
                rows << r;
            }
        for (int b : sheet.rowBreaks)
            if (inBlock(b))
                breaks << b + offset;
        for (Shape s : sheet.shapes)
            if (inBlock(s.anchor.firstRow) && inBlock(s.anchor.lastRow)) {
                s.anchor.firstRow += offset;
                s.anchor.lastRow += offset;
                shapes << s;
            }
    }
    // The copies were collected from unmoved rows and are appended only after this shift, so they
    // are never shifted twice.
    for (Cell &c : sheet.cells)
        c.row = moved(c.row, dest, shift);
    for (Merge &m : sheet.merges) {
        m.firstRow = moved(m.firstRow, dest, shift);
        m.lastRow = moved(m.lastRow, dest, shift);
    }
    for (RowInfo &r : sheet.rows)
        r.row = moved(r.row, dest, shift);
    for (int &b : sheet.rowBreaks)
        b = moved(b, dest, shift);
    for (int i = 0; i < sheet.shapes.size(); ++i) {
        Merge &a = sheet.shapes[i].anchor;
        // A drawing that starts above dest and ends at or below it is stretched by the shift, so
        // its bottom row is no longer predictable; index i stays valid because the copies are
        // appended later.
        if (a.firstRow < dest && a.lastRow >= dest)
            looseShapes.insert(i);
        a.firstRow = moved(a.firstRow, dest, shift);
        a.lastRow = moved(a.lastRow, dest, shift);
    }
    // freeFormat is keyed by row, so it is rebuilt with the moved rows.
    QSet<QPair<int, int>> free;
    for (const auto &at : std::as_const(freeFormat))
        free.insert({moved(at.first, dest, shift), at.second});
    freeFormat = free;
    sheet.cells << cells;
    sheet.merges << merges;
    sheet.rows << rows;
    sheet.rowBreaks << breaks;
    sheet.shapes << shapes;
    // Appended copies can fall among the shifted breaks, and differences compares the break lists
    // in order, so they are re-sorted.
    std::sort(sheet.rowBreaks.begin(), sheet.rowBreaks.end());
}

void ExpectedSheet::deleteRows(int first, int count)
{
    const auto gone = [&](int row) { return row >= first && row < first + count; };
    sheet.cells.removeIf([&](const Cell &c) { return gone(c.row); });
    sheet.rows.removeIf([&](const RowInfo &r) { return gone(r.row); });
    sheet.rowBreaks.removeIf(gone);
    // Only merges lying wholly in the deleted rows go; partly covered ones are clamped below.
    sheet.merges.removeIf([&](const Merge &m) { return gone(m.firstRow) && gone(m.lastRow); });
    QList<Shape> kept;
    QSet<int> loose;
    // looseShapes holds indexes, and dropping drawings shifts the later ones, so the set is
    // rebuilt against positions in kept; a drawing already loose stays loose.
    for (int i = 0; i < sheet.shapes.size(); ++i) {
        Shape s = sheet.shapes[i];
        if (gone(s.anchor.firstRow) && gone(s.anchor.lastRow))
            continue;
        // Losing some of its rows, a drawing shrinks or keeps its size as its anchoring says.
        if (looseShapes.contains(i) || gone(s.anchor.firstRow) || gone(s.anchor.lastRow)
            || (s.anchor.firstRow < first && s.anchor.lastRow >= first))
            loose.insert(int(kept.size()));
        kept << s;
    }
    sheet.shapes = kept;
    looseShapes = loose;
    // Rows inside the deleted block are handled separately through gone; only rows after it move
    // up.
    const auto up = [&](int row) { return row >= first + count ? row - count : row; };
    for (Cell &c : sheet.cells)
        c.row = up(c.row);
    for (RowInfo &r : sheet.rows)
        r.row = up(r.row);
    for (int &b : sheet.rowBreaks)
        b = up(b);
    for (Merge &m : sheet.merges) {
        // A merge losing some of its rows keeps the rest.
        m.firstRow = gone(m.firstRow) ? first : up(m.firstRow);
        m.lastRow = gone(m.lastRow) ? first - 1 : up(m.lastRow);
    }
    for (Shape &s : sheet.shapes) {
        // Unlike merges, both edges of a drawing clamp to first, so one whose bottom rows are cut
        // ends on row first.
        s.anchor.firstRow = gone(s.anchor.firstRow) ? first : up(s.anchor.firstRow);
        s.anchor.lastRow = gone(s.anchor.lastRow) ? first : up(s.anchor.lastRow);
    }
    // Free positions inside the deleted rows are dropped; the rest move up with their rows.
    QSet<QPair<int, int>> free;
    for (const auto &at : std::as_const(freeFormat))
        if (!gone(at.first))
            free.insert({up(at.first), at.second});
    freeFormat = free;
}

Cell *ExpectedSheet::cell(int row, int col)
{
    // Linear search; the returned pointer points into sheet.cells and becomes invalid once that
    // list grows.
    for (Cell &c : sheet.cells)
        if (c.row == row && c.col == col)
            return &c;
    return nullptr;
}

void ExpectedSheet::write(int row, int col, const QString &type, const QJsonValue &value)
{
    Cell *c = cell(row, col);
    // A newly written cell is added to freeFormat, because its format is not predicted; a cell
    // that already existed keeps its format expectation.
    if (!c) {
        Cell fresh;
        fresh.row = row;
        fresh.col = col;
        sheet.cells << fresh;
        // The pointer is taken after the append, since appending can reallocate the list.
        c = &sheet.cells.last();
        freeFormat.insert({row, col});
    }
    c->type = type;
    c->value = value;
    // The written value replaces any formula the cell had.
    c->formula.clear();
}

void ExpectedSheet::setRowHeight(int row, int twips)
{
    for (RowInfo &r : sheet.rows)
        if (r.row == row) {
            r.height = twips;
            r.custom = true;
            return;
        }
    // A row not yet listed gets an entry marked custom, so differences will check its height.
    sheet.rows << RowInfo{row, twips, true, false};
}

QStringList ExpectedSheet::differences(const xlsreaders::Sheet &actual, bool compareShapes) const
{
    QStringList out;
    const QString where = QLatin1Char('[') + sheet.name + QStringLiteral("] ");
    // Checks, in turn, the name, cells both ways, merges, custom row heights, page breaks, column
    // widths and, optionally, drawings.
    if (actual.name != sheet.name)
        out << where + QStringLiteral("name is now ") + actual.name;
    QSet<QPair<int, int>> expectedAt;
    for (const Cell &e : sheet.cells) {
        expectedAt.insert({e.row, e.col});
        const QString at = where + QStringLiteral("R%1C%2: ").arg(e.row).arg(e.col);
        const Cell *a = actual.cell(e.row, e.col);
        if (!a) {
            out << at + QStringLiteral("missing, expected ") + e.type + QLatin1Char(' ') + e.text();
            continue;
        }
        if (a->type != e.type || a->text() != e.text())
            out << at + QStringLiteral("reads %1 \"%2\", expected %3 \"%4\"").arg(a->type, a->text(), e.type, e.text());
        // The format is compared only for cells not in freeFormat.
        if (!freeFormat.contains({e.row, e.col}) && a->formatSignature() != e.formatSignature())
            out << at + QStringLiteral("format ") + a->formatSignature() + QStringLiteral(" expected ")
                    + e.formatSignature();
    }
    // Actual cells that were not expected are reported unless they are blank, since blank cells
    // hold only formatting.
    for (const Cell &a : actual.cells)
        if (!expectedAt.contains({a.row, a.col}) && a.type != QLatin1String("blank"))
            out << where + QStringLiteral("R%1C%2: unexpected %3 \"%4\"").arg(a.row).arg(a.col).arg(a.type, a.text());
    auto sorted = [](QList<Merge> m) {
        std::sort(m.begin(), m.end(), [](const Merge &a, const Merge &b) {
            return std::tie(a.firstRow, a.firstCol, a.lastRow, a.lastCol)
                < std::tie(b.firstRow, b.firstCol, b.lastRow, b.lastCol);
        });
        return m;
    };
    auto mergeText = [](const QList<Merge> &ms) {
        QStringList t;
        for (const Merge &m : ms)
            t << QStringLiteral("%1,%2:%3,%4").arg(m.firstRow).arg(m.firstCol).arg(m.lastRow).arg(m.lastCol);
        return t.join(QLatin1Char(' '));
    };
    // Both lists are sorted first, so the order in which merges are stored does not matter.
    if (sorted(actual.merges) != sorted(sheet.merges))
        out << where + QStringLiteral("merges ") + mergeText(sorted(actual.merges)) + QStringLiteral(" expected ")
                + mergeText(sorted(sheet.merges));
    for (const RowInfo &e : sheet.rows) {
        if (!e.custom)
            continue;
        const RowInfo *a = actual.rowInfo(e.row);
        // A custom row missing from the actual sheet is reported with height -1.
        if (!a || a->height != e.height)
            out << where
                    + QStringLiteral("row %1 height %2, expected %3").arg(e.row).arg(a ? a->height : -1).arg(e.height);
    }
    if (actual.rowBreaks != sheet.rowBreaks) {
        QStringList a, e;
        for (int b : actual.rowBreaks)
            a << QString::number(b);
        for (int b : sheet.rowBreaks)
            e << QString::number(b);
        out << where + QStringLiteral("page breaks before rows ") + a.join(QLatin1Char(','))
                + QStringLiteral(" expected ") + e.join(QLatin1Char(','));
    }
    if (actual.columnWidths != sheet.columnWidths)
        out << where + QStringLiteral("column widths changed");
    if (!compareShapes)
        return out;
    // On a count mismatch the function returns early, because pairing drawings by position would
    // then mean nothing.
    if (actual.shapes.size() != sheet.shapes.size()) {
        out << where + QStringLiteral("%1 drawings, expected %2").arg(actual.shapes.size()).arg(sheet.shapes.size());
        return out;
    }
    // Drawings are matched by kind and left column, in order of their top row.
    QList<Shape> a = actual.shapes;
    QList<std::pair<Shape, bool>> e;
    for (int i = 0; i < sheet.shapes.size(); ++i)
        e.append({sheet.shapes[i], looseShapes.contains(i)});
    auto key = [](const Shape &s) { return std::tie(s.anchor.firstRow, s.anchor.firstCol, s.objectType); };
    std::stable_sort(a.begin(), a.end(), [&](const Shape &x, const Shape &y) { return key(x) < key(y); });
    // Both sides are sorted by the same key and then paired by position; stable sorting keeps ties
    // in their original order.
    std::stable_sort(e.begin(), e.end(), [&](const auto &x, const auto &y) { return key(x.first) < key(y.first); });
    for (int i = 0; i < a.size(); ++i) {
        const Shape &s = e[i].first;
        const bool loose = e[i].second;
        // lastRow is compared only through the whole-anchor equality, which loose drawings skip;
        // the content and the other anchor edges must match for every drawing.
        const bool same = a[i].objectType == s.objectType && a[i].mime == s.mime && a[i].size == s.size
            && a[i].sha1 == s.sha1 && a[i].anchor.firstRow == s.anchor.firstRow
            && a[i].anchor.firstCol == s.anchor.firstCol && a[i].anchor.lastCol == s.anchor.lastCol
            && (loose || a[i].anchor == s.anchor);
        if (!same)
            out << where
                    + QStringLiteral("drawing %1 %2 (%3) at %4,%5:%6,%7, expected (%8) at %9,%10:%11,%12")
                          .arg(i)
                          .arg(a[i].kind, a[i].mime)
                          .arg(a[i].anchor.firstRow)
                          .arg(a[i].anchor.firstCol)
                          .arg(a[i].anchor.lastRow)
                          .arg(a[i].anchor.lastCol)
                          .arg(s.mime)
                          .arg(s.anchor.firstRow)
                          .arg(s.anchor.firstCol)
                          .arg(s.anchor.lastRow)
                          .arg(s.anchor.lastCol);
    }
    return out;
}
