#pragma once
// Inserting, copying and deleting rows of one sheet, and everything that
// follows the moved rows: cells, heights, merges, page breaks, drawing
// anchors, and formula references in every sheet and defined name.
#include "xls/Book.h"

#include <optional>
#include <utility>

namespace xls {

// A run of row copies, each inserted below the one before (a report's walk),
// would move everything below it once per copy. Instead the first copy moves
// the rows below far down the sheet, once, leaving free rows where the
// following copies go; closeGap moves the rows below back up under the last
// copy. Between the two, rows from `at` on are not where the caller counts
// them: only rows above `at` may be read or written.
struct RowGap {
    std::size_t sheet = 0;
    std::uint32_t at = 0;     // the first free row: where the next copy goes
    std::uint32_t free = 0;   // free rows from `at`; the moved rows follow them
    // A block of rows (first, last) a copy found without pictures: its next
    // copies skip the sheet's drawing. Adding a picture to the sheet forgets it.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> plainBlock;
};

// Rows are 0-based here.
void insertRows(Book &book, std::size_t sheet, std::uint32_t at, std::uint32_t count);
void deleteRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t count);
// Inserts `count` copies of rows first..last at dest. Copies of rows above dest
// placed where `gap` left free rows cost only their own rows; an insertion that
// cannot go there closes the gap first, and a single copy of rows above dest
// opens one when the sheet has room.
void insertCopiedRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t last, std::uint32_t dest,
                      std::uint32_t count, std::optional<RowGap> &gap);
void closeGap(Book &book, std::optional<RowGap> &gap);

}   // namespace xls
