#pragma once
// Row references inside parsed formulas (the token array "rgce"): moving them
// when rows are inserted or deleted, following a copied cell, and turning a
// shared formula into the formula of one cell.
#include "xls/Bytes.h"

#include <functional>

namespace xls {

// Rows inserted (count > 0) at `first`, or rows first..first-count-1 deleted
// (count < 0), on one sheet. Rows are 0-based here.
struct RowMove {
    std::uint32_t first = 0;
    std::int32_t count = 0;
};

// Tells, for a 3D reference's EXTERNSHEET index, whether it names exactly the
// sheet whose rows move.
using MovedSheetTest = std::function<bool(std::uint16_t ixti)>;

// Moves the references of tokens data[at .. at+length) that point into the
// moving rows. `sameSheet`: plain references (not 3D) point at the moving sheet.
// Returns false (leaving the tokens as they were) when a token is not understood.
bool moveRowReferences(Bytes &data, std::size_t at, std::size_t length, const RowMove &move, bool sameSheet,
                       const MovedSheetTest &isMovedSheet);

// A cell formula copied `rows` rows down (or up when negative): its relative
// row references follow it, absolute ones stay.
bool offsetRelativeRows(Bytes &data, std::size_t at, std::size_t length, std::int32_t rows);

// The tokens of a shared formula as the formula of the cell (row, col):
// relative-to-cell references become ordinary references.
bool unshareTokens(Bytes &data, std::size_t at, std::size_t length, std::uint16_t row, std::uint16_t col);

}   // namespace xls

namespace xls {
// The highest row a token array refers to (relative-to-cell tokens count as
// unknown, whole columns do not count: they never move), the highest row its
// 3D references refer to, and whether it has any: lets row moves skip formulas
// that cannot change, and tells how far rows may move without pushing a
// reference off the sheet.
struct ReferenceSummary {
    std::uint32_t maxRow = 0;
    bool has3d = false;
    bool understood = true;
    std::uint32_t maxRow3d = 0;
};
ReferenceSummary summarizeReferences(Bytes &data, std::size_t at, std::size_t length);
}   // namespace xls
