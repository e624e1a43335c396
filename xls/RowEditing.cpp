#include "xls/RowEditing.h"

#include "xls/RecordIds.h"
#include "xls/SheetDrawing.h"

#include <algorithm>

namespace xls {
namespace {

// Moves a formula's references; returns the changed formula or nullptr when nothing changes.
std::shared_ptr<const Formula> moved(const Formula &f, const RowMove &m, bool sameSheet, const MovedSheetTest &isMoved)
{
    bool mayChange = f.refs.has3d || (sameSheet && f.refs.maxRow >= m.first);
    if (!mayChange)
        return nullptr;
    auto copy = std::make_shared<Formula>(f);
    moveRowReferences(copy->body, Formula::kTokens, copy->tokenLength(), m, sameSheet, isMoved);
    if (copy->attached.id && copy->attached.data.size() >= 14) {
        Bytes &a = copy->attached.data;
        if (sameSheet) {
            // The array's own range: its rows move like an area reference.
            Bytes token(9, 0);
            token[0] = 0x25;
            std::copy(a.begin(), a.begin() + 4, token.begin() + 1);
            moveRowReferences(token, 0, token.size(), m, true, isMoved);
            std::copy(token.begin() + 1, token.begin() + 5, a.begin());
        }
        if (copy->attached.id == 0x0221 && 14 + std::size_t(get16(a, 12)) <= a.size())
            moveRowReferences(a, 14, get16(a, 12), m, sameSheet, isMoved);
    }
    copy->summarize();
    return copy;
}

void moveFormulas(Book &book, std::size_t sheet, const RowMove &m)
{
    MovedSheetTest isMoved = [&](std::uint16_t ixti) { return book.globals.externNamesSheet(ixti, int(sheet)); };
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const bool sameSheet = s == sheet;
        for (Row &r : book.sheets[s].cells.rows()) {
            if (!r.mayHoldFormulas)
                continue;
            if (!r.formula3d && (!sameSheet || r.formulaReach < m.first))
                continue;
            r.mayHoldFormulas = false;
            r.formulaReach = 0;
            r.formula3d = false;
            for (Cell &c : r.cells) {
                if (c.kind != Cell::Kind::Formula)
                    continue;
                if (auto f = moved(*c.formula, m, sameSheet, isMoved))
                    c.formula = std::move(f);
                r.mayHoldFormulas = true;
                r.formulaReach = std::max(r.formulaReach, c.formula->refs.maxRow);
                r.formula3d = r.formula3d || c.formula->refs.has3d;
            }
        }
    }
    for (const Globals::NameFormula &n : book.globals.nameFormulas())
        moveRowReferences(book.globals.records[n.record].data, n.at, n.length, m, false, isMoved);
}

void moveMerges(std::vector<CellRange> &merges, const RowMove &m)
{
    // In place: a report fill moves thousands of merged ranges thousands of times.
    long first = m.first;
    for (CellRange &r : merges) {
        long a = r.firstRow, b = r.lastRow;
        if (m.count > 0) {
            if (a >= first)
                a += m.count;
            if (b >= first)
                b += m.count;
        } else {
            long gone = -m.count, last = first + gone;
            a = a < first ? a : (a >= last ? a - gone : first);
            b = b < first ? b : (b >= last ? b - gone : first - 1);
        }
        if (b < a || a > 0xFFFF || (a == b && r.firstCol == r.lastCol)) {
            r.firstRow = 1;   // marked for removal
            r.lastRow = 0;
            continue;
        }
        r.firstRow = std::uint16_t(a);
        r.lastRow = std::uint16_t(std::min(b, 0xFFFFL));
    }
    std::erase_if(merges, [](const CellRange &r) { return r.lastRow < r.firstRow; });
}

void moveBreaks(std::vector<PageBreak> &breaks, const RowMove &m)
{
    std::vector<PageBreak> kept;
    for (PageBreak p : breaks) {
        long row = p.row, first = m.first;
        if (m.count > 0) {
            if (row >= first)
                row += m.count;
        } else {
            long gone = -m.count;
            if (row >= first && row < first + gone)
                continue;
            if (row >= first + gone)
                row -= gone;
        }
        if (row > 0xFFFF)
            continue;
        p.row = std::uint16_t(row);
        kept.push_back(p);
    }
    breaks = std::move(kept);
}

// Comments (NOTE records) name their cell; a comment of a deleted row stays at the cut.
void moveNotes(std::vector<Record> &records, const RowMove &m)
{
    for (Record &r : records) {
        if (r.id != rec::Note || r.data.size() < 2)
            continue;
        long row = get16(r.data, 0), first = m.first;
        if (m.count > 0)
            row = row >= first ? std::min(row + m.count, 0xFFFFL) : row;
        else
            row = row < first ? row : std::max(first, row + m.count);
        set16(r.data, 0, std::uint16_t(row));
    }
}

void moveEverything(Book &book, std::size_t sheet, const RowMove &m)
{
    Sheet &s = book.sheets[sheet];
    if (m.count > 0)
        s.cells.insertRows(m.first, std::uint32_t(m.count));
    else
        s.cells.deleteRows(m.first, std::uint32_t(-m.count));
    moveFormulas(book, sheet, m);
    moveMerges(s.merges, m);
    moveBreaks(s.breaks, m);
    SheetDrawing(s.records).moveAnchors(m);
    moveNotes(s.records, m);
}

}   // namespace

void insertRows(Book &book, std::size_t sheet, std::uint32_t at, std::uint32_t count)
{
    if (count)
        moveEverything(book, sheet, {at, std::int32_t(count)});
}

void deleteRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t count)
{
    if (count)
        moveEverything(book, sheet, {first, -std::int32_t(count)});
}

void insertCopiedRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t last, std::uint32_t dest,
                      std::uint32_t count)
{
    if (count == 0 || last < first)
        return;
    Sheet &s = book.sheets[sheet];
    const std::uint32_t height = last - first + 1;
    if (std::uint64_t(height) * count + dest > 0x10000)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    const std::uint32_t added = height * count;
    const RowMove move{dest, std::int32_t(added)};
    MovedSheetTest isMoved = [&](std::uint16_t ixti) { return book.globals.externNamesSheet(ixti, int(sheet)); };

    std::vector<Row> block = s.cells.copyRows(first, last);
    std::vector<CellRange> blockMerges;
    for (const CellRange &r : s.merges)
        if (r.firstRow >= first && r.lastRow <= last)
            blockMerges.push_back(r);
    std::vector<PageBreak> blockBreaks;
    for (const PageBreak &p : s.breaks)
        if (p.row >= first && p.row <= last)
            blockBreaks.push_back(p);

    moveEverything(book, sheet, move);

    std::vector<std::uint32_t> targets;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t target = dest + k * height;
        targets.push_back(target);
        std::vector<Row> rows = block;
        for (Row &r : rows) {
            r.formulaReach = 0xFFFFFFFF;   // its formulas change below: look again at the next move
            r.formula3d = true;
            const std::uint32_t source = r.index;
            r.index = target + (source - first);
            const std::int32_t offset = std::int32_t(r.index) - std::int32_t(source >= dest ? source + added : source);
            for (Cell &c : r.cells) {
                if (c.kind != Cell::Kind::Formula)
                    continue;
                auto f = std::make_shared<Formula>(*c.formula);
                moveRowReferences(f->body, Formula::kTokens, f->tokenLength(), move, true, isMoved);
                offsetRelativeRows(f->body, Formula::kTokens, f->tokenLength(), offset);
                // Cells of an array formula point at its first cell: the copy points at the copy.
                if (f->tokenLength() == 5 && f->body[Formula::kTokens] == 0x01) {
                    std::uint16_t row = get16(f->body, Formula::kTokens + 1);
                    if (row >= first && row <= last)
                        set16(f->body, Formula::kTokens + 1, std::uint16_t(row - first + target));
                }
                if (f->attached.id && f->attached.data.size() >= 4) {
                    Bytes &a = f->attached.data;
                    set16(a, 0, std::uint16_t(get16(a, 0) - first + target));
                    set16(a, 2, std::uint16_t(get16(a, 2) - first + target));
                }
                f->summarize();
                c.formula = std::move(f);
            }
        }
        s.cells.placeRows(std::move(rows));
        for (CellRange r : blockMerges) {
            r.firstRow = std::uint16_t(r.firstRow - first + target);
            r.lastRow = std::uint16_t(r.lastRow - first + target);
            s.merges.push_back(r);
        }
        for (PageBreak p : blockBreaks) {
            p.row = std::uint16_t(p.row - first + target);
            s.breaks.push_back(p);
        }
    }
    const bool blockWhole = dest <= first || dest > last;
    if (blockWhole) {
        const std::uint32_t source = dest <= first ? first + added : first;
        SheetDrawing(s.records).copyPictures(source, source + height - 1, targets, book.globals.drawings);
    }
}

}   // namespace xls
