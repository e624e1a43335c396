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
                    c.formula = book.sheets[s].cells.keep(std::move(f));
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
    // Every sheet's formulas may change below, and every cell is in its store here.
    for (Sheet &each : book.sheets)
        each.cells.dropUnusedFormulas();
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

namespace {

// The lowest row anything of the sheet reaches: its cells, merges, breaks,
// drawing anchors and comments, and references to it from every formula and
// defined name. Rows may move down by 0xFFFF minus that without loss.
std::uint32_t lowestReachedRow(Book &book, std::size_t sheet)
{
    const Sheet &s = book.sheets[sheet];
    std::uint32_t low = s.cells.rows().empty() ? 0 : s.cells.rows().back().index;
    for (const CellRange &m : s.merges)
        low = std::max<std::uint32_t>(low, m.lastRow);
    for (const PageBreak &p : s.breaks)
        low = std::max<std::uint32_t>(low, p.row);
    for (const Record &r : s.records)
        if (r.id == rec::Note && r.data.size() >= 2)
            low = std::max<std::uint32_t>(low, get16(r.data, 0));
    low = std::max(low, SheetDrawing(book.sheets[sheet].records).lastAnchoredRow());
    for (std::size_t t = 0; t < book.sheets.size(); ++t)
        for (const Row &r : book.sheets[t].cells.rows())
            for (const Cell &c : r.cells)
                if (c.kind == Cell::Kind::Formula) {
                    low = std::max(low, c.formula->refs.maxRow3d);
                    if (t == sheet)
                        low = std::max(low, c.formula->refs.maxRow);
                }
    for (const Globals::NameFormula &n : book.globals.nameFormulas())
        low = std::max(low, summarizeReferences(book.globals.records[n.record].data, n.at, n.length).maxRow3d);
    return low;
}

// Places `count` copies of `block` (rows first..last as they were before
// `moved`) at dest, each formula fixed by `fix(formula, offset)`, offset being
// how far the copy lies below where its source row is now. Pictures are
// copied unless `plain` says the block holds none; returns whether it held any.
template<class Fix>
bool placeCopies(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t last, std::uint32_t dest,
                 std::uint32_t count, const RowMove &moved, RowList block, const std::vector<CellRange> &blockMerges,
                 const std::vector<PageBreak> &blockBreaks, bool plain, Fix &&fix)
{
    Sheet &s = book.sheets[sheet];
    const std::uint32_t height = last - first + 1;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t target = dest + k * height;
        // The last copy takes the block itself.
        RowList rows = k + 1 < count ? block : std::move(block);
        for (Row &r : rows) {
            r.formulaReach = 0xFFFFFFFF;   // its formulas change below: look again at the next move
            r.formula3d = true;
            const std::uint32_t source = r.index;
            r.index = target + (source - first);
            const std::uint32_t sourceNow = source >= moved.first ? source + std::uint32_t(moved.count) : source;
            const std::int32_t offset = std::int32_t(r.index) - std::int32_t(sourceNow);
            for (Cell &c : r.cells) {
                if (c.kind != Cell::Kind::Formula)
                    continue;
                auto f = std::make_shared<Formula>(*c.formula);
                fix(*f, offset);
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
                c.formula = s.cells.keep(std::move(f));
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
    // Pictures are copied from a block that moved, or not, as a whole.
    if (plain || (dest > first && dest <= last))
        return false;
    const std::uint32_t from = first >= moved.first ? first + std::uint32_t(moved.count) : first;
    std::vector<std::uint32_t> targets;
    for (std::uint32_t k = 0; k < count; ++k)
        targets.push_back(dest + k * height);
    return SheetDrawing(s.records).copyPictures(from, from + height - 1, targets, book.globals.drawings);
}

// Whether the last copy's formulas, counted as the caller counts rows, refer
// to no row that the free rows left below them would push off the sheet (the
// first copies reach less far: their relative references move less).
template<class MoveRefs>
bool copiesFitAbove(const RowList &block, const RowGap &gap, std::uint32_t dest, std::uint32_t added,
                    std::uint32_t height, std::uint32_t first, MoveRefs &&moveRefs)
{
    const std::uint32_t freeAfter = gap.free - added;
    for (const Row &r : block)
        for (const Cell &c : r.cells) {
            if (c.kind != Cell::Kind::Formula)
                continue;
            Formula f = *c.formula;
            moveRefs(f, {gap.at, -std::int32_t(gap.free)});
            moveRefs(f, {dest, std::int32_t(added)});
            offsetRelativeRows(f.body, Formula::kTokens, f.tokenLength(), std::int32_t(dest + added - height - first));
            f.summarize();
            if (std::max(f.refs.maxRow, f.refs.maxRow3d) + std::uint64_t(freeAfter) > 0xFFFF)
                return false;
        }
    return true;
}

// Whether a copy of the row needs no more than its cells: it holds no
// formula, and no merged range or page break lies within it.
bool copiesPlainly(const Sheet &s, const Row &row)
{
    const std::uint32_t at = row.index;
    return std::none_of(row.cells.begin(), row.cells.end(), [](const Cell &c) { return c.kind == Cell::Kind::Formula; })
        && std::none_of(s.merges.begin(), s.merges.end(),
                        [at](const CellRange &r) { return r.firstRow >= at && r.lastRow <= at; })
        && std::none_of(s.breaks.begin(), s.breaks.end(), [at](const PageBreak &p) { return p.row == at; });
}

}   // namespace

void closeGap(Book &book, std::optional<RowGap> &gap)
{
    if (!gap)
        return;
    const RowGap g = *gap;
    gap.reset();
    deleteRows(book, g.sheet, g.at, g.free);
}

void insertCopiedRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t last, std::uint32_t dest,
                      std::uint32_t count, std::optional<RowGap> &gap)
{
    if (count == 0 || last < first)
        return;
    const std::uint32_t height = last - first + 1;
    if (std::uint64_t(height) * count + dest > 0x10000)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    const std::uint32_t added = height * count;
    const bool above = last < dest;
    if (gap && (gap->sheet != sheet || gap->at != dest || !above || added > gap->free))
        closeGap(book, gap);
    if (!gap && above && count == 1) {
        // Half the room: a copy's relative references to rows below it reach
        // further down with each copy, as fast as the free rows run out.
        const std::uint32_t room = (0xFFFF - lowestReachedRow(book, sheet)) / 2;
        if (room > added) {
            insertRows(book, sheet, dest, room);
            // Room for all the free rows at once: the run's copies never make the rows move to grow.
            book.sheets[sheet].cells.reserve(room);
            gap = RowGap{sheet, dest, room, {}};
        }
    }

    Sheet &s = book.sheets[sheet];
    s.cells.dropUnusedFormulas();   // before rows are copied out of the store
    // A listing's walk copies one plain row, found before to carry no
    // pictures, into the free rows again and again: the copy goes straight in.
    if (gap && count == 1 && first == last && gap->plainBlock == std::pair{first, last}) {
        const Row *model = s.cells.modelRow(first);
        if (model && copiesPlainly(s, *model)) {
            Row copy = *model;
            copy.index = dest;
            copy.formulaReach = 0xFFFFFFFF;
            copy.formula3d = true;
            s.cells.placeRow(std::move(copy));
            gap->at += 1;
            if (--gap->free == 0)
                gap.reset();
            return;
        }
    }
    RowList block = s.cells.copyRows(first, last);
    std::vector<CellRange> blockMerges;
    for (const CellRange &r : s.merges)
        if (r.firstRow >= first && r.lastRow <= last)
            blockMerges.push_back(r);
    std::vector<PageBreak> blockBreaks;
    for (const PageBreak &p : s.breaks)
        if (p.row >= first && p.row <= last)
            blockBreaks.push_back(p);
    MovedSheetTest isMoved = [&](std::uint16_t ixti) { return book.globals.externNamesSheet(ixti, int(sheet)); };
    auto moveRefs = [&](Formula &f, const RowMove &m) {
        moveRowReferences(f.body, Formula::kTokens, f.tokenLength(), m, true, isMoved);
    };

    if (gap && !copiesFitAbove(block, *gap, dest, added, last - first + 1, first, moveRefs))
        closeGap(book, gap);
    if (gap) {
        // In the caller's rows the copies are inserted at dest and the moved
        // rows lie right below the free ones: a copy's references are moved as
        // the caller counts rows, then put back where the rows lie now.
        const RowGap before = *gap;
        gap->at += added;
        gap->free -= added;
        const RowGap after = *gap;
        const std::pair copied{first, last};
        const bool pictures =
            placeCopies(book, sheet, first, last, dest, count, RowMove{dest, 0}, std::move(block), blockMerges,
                        blockBreaks, gap->plainBlock == copied, [&](Formula &f, std::int32_t offset) {
                            moveRefs(f, {before.at, -std::int32_t(before.free)});
                            moveRefs(f, {dest, std::int32_t(added)});
                            offsetRelativeRows(f.body, Formula::kTokens, f.tokenLength(), offset);
                            moveRefs(f, {after.at, std::int32_t(after.free)});
                        });
        if (!pictures)
            gap->plainBlock = copied;
        if (gap->free == 0)
            gap.reset();
        return;
    }

    const RowMove move{dest, std::int32_t(added)};
    moveEverything(book, sheet, move);
    placeCopies(book, sheet, first, last, dest, count, move, std::move(block), blockMerges, blockBreaks, false,
                [&](Formula &f, std::int32_t offset) {
                    moveRefs(f, move);
                    offsetRelativeRows(f.body, Formula::kTokens, f.tokenLength(), offset);
                });
}

}   // namespace xls
