#pragma once
// Inserting, copying and deleting rows of one sheet, and everything that
// follows the moved rows: cells, heights, merges, page breaks, drawing
// anchors, and formula references in every sheet and defined name.
#include "xls/Book.h"

namespace xls {

// Rows are 0-based here.
void insertRows(Book &book, std::size_t sheet, std::uint32_t at, std::uint32_t count);
void deleteRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t count);
void insertCopiedRows(Book &book, std::size_t sheet, std::uint32_t first, std::uint32_t last, std::uint32_t dest,
                      std::uint32_t count);

}   // namespace xls
