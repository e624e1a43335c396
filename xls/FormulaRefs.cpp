/*
 * Rewrites row references inside a formula's token array in place. Every public function goes
 * through walk. walk first sizes every token and gives up, changing nothing, if any token is
 * unknown or runs past the end; only then does it call a per-token visitor for the reference
 * kinds. A reference that cannot be kept is turned into the matching error token, which has the
 * same data size, so the array's length and every later token's position stay the same.
 * summarizeReferences reads the same tokens without changing them.
 */
#include "xls/FormulaRefs.h"

#include <algorithm>

namespace xls {
namespace {

// Flags held in the high bits of a reference's column word; offsetRelativeRows reads only the row
// flag, unshareTokens reads both.
constexpr std::uint16_t kRowRelative = 0x8000;
constexpr std::uint16_t kColRelative = 0x4000;
// Error token ids written in place of a reference that no longer fits. Each takes the same number
// of data bytes as the kind it replaces (4, 8, 6 and 10 in tokenSize).
constexpr std::uint8_t kRefErr = 0x2A, kAreaErr = 0x2B, kRefErr3d = 0x3C, kAreaErr3d = 0x3D;

enum class Kind { Other, Ref, Area, RefN, AreaN, Ref3d, Area3d, Exp };

struct Token {
    std::size_t at;      // position of the token's id byte
    std::uint8_t base;   // id with the class bits folded
    Kind kind;
};

// Size of the data that follows a token's id byte, or -1 when unknown.
long tokenSize(const Bytes &d, std::size_t at, std::size_t end)
{
    std::uint8_t id = d[at];
    // Ids from 0x20 up carry class bits in 0x60. OR-ing 0x20 onto the low five bits folds every
    // class into one case, so 0x44 and 0x64 are both sized as 0x24.
    if (id >= 0x20) {
        switch (0x20 | (id & 0x1F)) {
        case 0x20: return 7;
        case 0x21:
        case 0x29: return 2;
        case 0x22: return 3;
        case 0x23:
        case 0x24:
        case 0x2A:
        case 0x2C: return 4;
        case 0x25:
        case 0x2B:
        case 0x2D: return 8;
        case 0x26:
        case 0x27:
        case 0x28:
        case 0x39:
        case 0x3A:
        case 0x3C: return 6;
        case 0x3B:
        case 0x3D: return 10;
        default: return -1;
        }
    }
    switch (id) {
    case 0x01:
    case 0x02: return 4;
    case 0x1C:
    case 0x1D: return 1;
    case 0x1E: return 2;
    case 0x1F: return 8;
    // The size is read from the token itself: a character count at at+1, and a flag at at+2 whose
    // low bit means two bytes per character. Three characters with the flag set give 2 + 3*2 = 8.
    case 0x17: {
        if (at + 2 >= end)
            return -1;
        std::size_t chars = d[at + 1];
        return long(2 + chars * ((d[at + 2] & 1) ? 2 : 1));
    }
    // When bit 0x04 of the first data byte is set, a 16-bit count follows and count+1 two-byte
    // entries come after it. A count of 2 gives 3 + 2*3 = 9; without the bit the size is three
    // bytes.
    case 0x19: {
        if (at + 3 >= end)
            return -1;
        if (d[at + 1] & 0x04) {
            std::size_t cases = std::size_t(d[at + 2] | d[at + 3] << 8);
            return long(3 + 2 * (cases + 1));
        }
        return 3;
    }
    // Ids 0x03 to 0x16 carry no data; any other id is unknown and stops the walk.
    default: return id >= 0x03 && id <= 0x16 ? 0 : -1;
    }
}

// Classifies only the tokens whose rows the callers change or read, with class bits folded as in
// tokenSize.
Kind kindOf(std::uint8_t id)
{
    if (id == 0x01 || id == 0x02)
        return Kind::Exp;
    if (id < 0x20)
        return Kind::Other;
    switch (0x20 | (id & 0x1F)) {
    case 0x24: return Kind::Ref;
    case 0x25: return Kind::Area;
    case 0x2C: return Kind::RefN;
    case 0x2D: return Kind::AreaN;
    case 0x3A: return Kind::Ref3d;
    case 0x3B: return Kind::Area3d;
    default: return Kind::Other;
    }
}

template<class Visit>
bool walk(Bytes &d, std::size_t at, std::size_t length, Visit visit)
{
    // The range itself must lie inside the buffer, or nothing is read.
    std::size_t end = at + length;
    if (end > d.size())
        return false;
    // First pass: make sure every token is understood before changing any.
    for (std::size_t p = at; p < end;) {
        long n = tokenSize(d, p, end);
        if (n < 0 || p + 1 + std::size_t(n) > end)
            return false;
        p += 1 + std::size_t(n);
    }
    // Each size is taken before the visit, so a visitor that swaps an id for its same-sized error
    // id does not disturb the stepping.
    for (std::size_t p = at; p < end;) {
        long n = tokenSize(d, p, end);
        Kind k = kindOf(d[p]);
        if (k != Kind::Other)
            visit(p, k);
        p += 1 + std::size_t(n);
    }
    return true;
}

void turnIntoError(Bytes &d, std::size_t p, std::uint8_t errorBase)
{
    // Keeps the class bits and replaces the low five: a Ref with id 0x44 and kRefErr 0x2A give
    // 0x4A, which folds to 0x2A.
    d[p] = std::uint8_t((d[p] & 0x60) | (errorBase & 0x1F));
}

// New row after the move, or -1 when the row was deleted.
long movedRow(long row, const RowMove &m)
{
    // Inserting 2 rows at row 5 maps row 7 to 9 and leaves row 3. Deleting 3 rows at row 5 removes
    // rows 5 to 7, so row 6 gives -1 and row 8 gives 5.
    long first = m.first;
    if (m.count > 0)
        return row >= first ? row + m.count : row;
    long gone = -m.count;
    if (row < first)
        return row;
    if (row >= first + gone)
        return row - gone;
    return -1;
}

// Moves a single reference whose row is at d[r]; false when it was deleted or pushed off the sheet.
bool moveOne(Bytes &d, std::size_t r, const RowMove &m)
{
    // After an insert, a row past 0xFFFF counts as pushed off the sheet; on failure the stored row
    // is left untouched.
    long row = movedRow(get16(d, r), m);
    if (row < 0 || row > 0xFFFF)
        return false;
    set16(d, r, std::uint16_t(row));
    return true;
}

// Moves an area whose rows are at d[r1], d[r2]; false when nothing of it is left.
bool moveArea(Bytes &d, std::size_t r1, std::size_t r2, const RowMove &m)
{
    long a = get16(d, r1), b = get16(d, r2);
    if (a == 0 && b == 0xFFFF)
        return true;   // whole columns do not move
    long first = m.first;
    long na, nb;
    // On insert the end row is clamped to the last row, so the area keeps its cells; only a start
    // row pushed off the sheet drops it.
    if (m.count > 0) {
        na = a >= first ? a + m.count : a;
        nb = b >= first ? b + m.count : b;
        if (nb > 0xFFFF)
            nb = 0xFFFF;
        if (na > 0xFFFF)
            return false;
    } else {
        long gone = -m.count, last = first + gone;   // rows [first, last) go
        // Deleted ends snap inward. With rows 5 to 7 deleted, area 6..10 becomes 5..7 and 4..9
        // becomes 4..6, while 5..7 gives start 5 and end 4 and is dropped.
        na = a < first ? a : (a >= last ? a - gone : first);
        nb = b < first ? b : (b >= last ? b - gone : first - 1);
        if (nb < na)
            return false;
    }
    set16(d, r1, std::uint16_t(na));
    set16(d, r2, std::uint16_t(nb));
    return true;
}

}   // namespace

bool moveRowReferences(Bytes &d, std::size_t at, std::size_t length, const RowMove &m, bool sameSheet,
                       const MovedSheetTest &isMovedSheet)
{
    // Plain references move only when the formula is on the moving sheet. 3D references move only
    // when isMovedSheet accepts the index at p+1; their row starts at p+3.
    return walk(d, at, length, [&](std::size_t p, Kind k) {
        switch (k) {
        case Kind::Exp:
            // The row at p+1 moves; a failed move just leaves that row as it was.
            if (sameSheet)
                moveOne(d, p + 1, m);
            break;
        case Kind::Ref:
            if (sameSheet && !moveOne(d, p + 1, m))
                turnIntoError(d, p, kRefErr);
            break;
        case Kind::Area:
            if (sameSheet && !moveArea(d, p + 1, p + 3, m))
                turnIntoError(d, p, kAreaErr);
            break;
        case Kind::Ref3d:
            if (isMovedSheet && isMovedSheet(get16(d, p + 1)) && !moveOne(d, p + 3, m))
                turnIntoError(d, p, kRefErr3d);
            break;
        case Kind::Area3d:
            if (isMovedSheet && isMovedSheet(get16(d, p + 1)) && !moveArea(d, p + 3, p + 5, m))
                turnIntoError(d, p, kAreaErr3d);
            break;
        default: break;   // relative-to-cell tokens move with their cell
        }
    });
}

bool offsetRelativeRows(Bytes &d, std::size_t at, std::size_t length, std::int32_t rows)
{
    // Only rows flagged relative in their column word change; absolute ones succeed untouched. Row
    // 3 copied by -5 gives -2, so that reference becomes an error.
    auto shift = [&](std::size_t rowAt, std::size_t colAt) {
        if (!(get16(d, colAt) & kRowRelative))
            return true;
        long row = long(get16(d, rowAt)) + rows;
        if (row < 0 || row > 0xFFFF)
            return false;
        set16(d, rowAt, std::uint16_t(row));
        return true;
    };
    return walk(d, at, length, [&](std::size_t p, Kind k) {
        switch (k) {
        case Kind::Ref:
            if (!shift(p + 1, p + 3))
                turnIntoError(d, p, kRefErr);
            break;
        case Kind::Area:
            // An area's two rows are checked in turn; once the first fails, the second is not
            // shifted.
            if (!shift(p + 1, p + 5) || !shift(p + 3, p + 7))
                turnIntoError(d, p, kAreaErr);
            break;
        case Kind::Ref3d:
            if (!shift(p + 3, p + 5))
                turnIntoError(d, p, kRefErr3d);
            break;
        case Kind::Area3d:
            if (!shift(p + 3, p + 7) || !shift(p + 5, p + 9))
                turnIntoError(d, p, kAreaErr3d);
            break;
        default: break;
        }
    });
}

bool unshareTokens(Bytes &d, std::size_t at, std::size_t length, std::uint16_t row, std::uint16_t col)
{
    // Relative fields of these tokens hold signed offsets from the cell. Row 10 with a stored
    // 0xFFFF (-1) becomes 9. The column offset is the low byte, so column 2 with 0xFE (-2) becomes
    // 0, and the sum wraps within 8 bits. The relative flags are kept.
    auto fix = [&](std::size_t rowAt, std::size_t colAt) {
        std::uint16_t c = get16(d, colAt);
        if (c & kRowRelative)
            set16(d, rowAt, std::uint16_t(row + std::int16_t(get16(d, rowAt))));
        if (c & kColRelative) {
            std::uint16_t newCol = std::uint8_t(col + std::int8_t(c & 0xFF));
            set16(d, colAt, std::uint16_t((c & 0xC000) | newCol));
        }
    };
    return walk(d, at, length, [&](std::size_t p, Kind k) {
        if (k == Kind::RefN) {
            fix(p + 1, p + 3);
            // Keeps the class bits and swaps in the plain reference id, which has the same data
            // size as the relative-to-cell form.
            d[p] = std::uint8_t((d[p] & 0x60) | 0x04);
        } else if (k == Kind::AreaN) {
            fix(p + 1, p + 5);
            fix(p + 3, p + 7);
            d[p] = std::uint8_t((d[p] & 0x60) | 0x05);
        }
    });
}

}   // namespace xls

namespace xls {
ReferenceSummary summarizeReferences(Bytes &d, std::size_t at, std::size_t length)
{
    ReferenceSummary s;
    // Whole-column areas count as row 0, so they never raise the maximum.
    auto see = [](std::uint32_t &max, std::uint32_t row) { max = std::max(max, row); };
    auto areaEnd = [&](std::size_t first, std::size_t last) {
        const std::uint16_t a = get16(d, first), b = get16(d, last);
        return a == 0 && b == 0xFFFF ? 0u : std::uint32_t(b);
    };
    s.understood = walk(d, at, length, [&](std::size_t p, Kind k) {
        switch (k) {
        case Kind::Exp:
        case Kind::Ref: see(s.maxRow, get16(d, p + 1)); break;
        case Kind::Area: see(s.maxRow, areaEnd(p + 1, p + 3)); break;
        case Kind::Ref3d:
            s.has3d = true;
            see(s.maxRow3d, get16(d, p + 3));
            break;
        case Kind::Area3d:
            s.has3d = true;
            see(s.maxRow3d, areaEnd(p + 3, p + 5));
            break;
        // Only relative-to-cell tokens reach here; their rows depend on the cell, so the maximum
        // becomes unknown.
        default: s.maxRow = 0xFFFF; break;
        }
    });
    // A token array that could not be walked is treated as reaching every row and holding 3D
    // references, so it is never skipped.
    if (!s.understood) {
        s.maxRow = s.maxRow3d = 0xFFFF;
        s.has3d = true;
    }
    return s;
}
}   // namespace xls
