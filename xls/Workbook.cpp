/*
 * Workbook reads a BIFF8 file into an Impl and answers questions about its active worksheet,
 * taking rows and columns as 1-based numbers. The Impl holds the Book, the index of the active
 * sheet, a pending row gap left by insertAndCopyRows, and one reusable UTF-16 buffer for
 * converting texts. rowIndex and colIndex check each row and column number and turn it 0-based,
 * and Impl::sheet puts back a pending gap whenever an operation reaches it. save settles any gap,
 * writes the whole book to a temporary file beside the target, and renames it over the target.
 * Text cells go into the shared string table, keyed by a hash computed while the UTF-8 text is
 * converted.
 */
#include "xls/Workbook.h"

#include "xls/Book.h"
#include "xls/CellRecords.h"
#include "xls/RecordIds.h"
#include "xls/RowEditing.h"
#include "xls/SheetDrawing.h"
#include "xls/Text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>

namespace xls {

// setCellText's UTF-16 overload cuts a longer text to this many units before it is stored.
constexpr std::size_t kMaxTextUnits = 32767;   // a cell's text in BIFF8; longer is cut

// Owned by Workbook through m_impl, which is set only when open fully succeeds.
struct Workbook::Impl {
    Book book;
    std::size_t active = 0;
    std::optional<RowGap> gap;   // left by a run of row copies
    // Reused by every UTF-8 setCellText, so a conversion allocates only when a text is longer than
    // any converted before; the view it yields lasts only until the next conversion.
    std::u16string units;        // a UTF-8 text being written, converted

    // The active worksheet for an operation on rows up to `lastRow` (0-based):
    // the rows that a run of copies moved down are put back first unless the
    // operation stays above them.
    Sheet &sheet(std::uint32_t lastRow = 0xFFFFFFFF)
    {
        // The gap is closed when it lies on another sheet or the operation reaches its row. With a
        // gap at row 10 of the active sheet, row 5 leaves it open and row 10 closes it; the
        // default lastRow always closes it.
        if (gap && (gap->sheet != active || lastRow >= gap->at))
            closeGap(book, gap);
        Sheet &s = book.sheets.at(active);
        if (!s.isWorksheet)
            throw FormatError(ErrorKind::Unsupported, "The active sheet is not a worksheet");
        return s;
    }
    // Puts the moved rows back unconditionally, for operations that need the whole book as it will
    // be written.
    void settle() { closeGap(book, gap); }
    // A text cell, its text at most kMaxTextUnits and its hash textHash's.
    void setText(std::uint32_t row, std::uint16_t col, std::u16string_view units, std::uint32_t hash)
    {
        // Passing the cell's row keeps a gap open while it lies below the cell.
        Cell &c = sheet(row).cells.cell(row, col);
        c.kind = Cell::Kind::Text;
        // The hash given must be textHash of units, because the table finds plain strings by it.
        c.sst = book.globals.strings.add(units, hash);
    }
};

namespace {

// Out of line: the checks below sit on every cell a fill writes.
[[noreturn, gnu::cold]] void outsideTheSheet(const char *what, int at, int last)
{
    // For row 0 this gives "Row 0 lies outside the sheet (1 to 65536)".
    throw FormatError(ErrorKind::SheetLimit,
                      std::string(what) + " " + std::to_string(at) + " lies outside the sheet (1 to "
                          + std::to_string(last) + ")");
}

// Row 1 becomes 0 and row 65536 becomes 65535, the last row of a BIFF8 sheet.
std::uint32_t rowIndex(int row)
{
    if (row < 1 || row > 65536) [[unlikely]]
        outsideTheSheet("Row", row, 65536);
    return std::uint32_t(row - 1);
}

std::uint16_t colIndex(int col)
{
    if (col < 1 || col > 256) [[unlikely]]
        outsideTheSheet("Column", col, 256);
    return std::uint16_t(col - 1);
}

// A directory or a missing path fails is_regular_file and is reported as missing; otherwise the
// whole file is read into memory.
Bytes readFile(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error(ErrorKind::FileMissing, "Can't find the file \"" + path.string() + "\"");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(ErrorKind::FileUnreadable, "Can't read the file \"" + path.string() + "\"");
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}   // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;

// The old workbook is dropped first, and the new Impl is moved in only after it has been read and
// checked, so a failed open leaves no workbook open.
void Workbook::open(const std::filesystem::path &path)
{
    m_impl.reset();
    try {
        Bytes file = readFile(path);
        auto impl = std::make_unique<Impl>();
        impl->book = Book::read(file);
        if (impl->book.sheets.empty())
            throw FormatError("The workbook has no sheets");
        int tab = impl->book.globals.activeTab();
        // A stored tab outside the sheets falls back to the first sheet: tab 5 with 3 sheets gives
        // 0.
        impl->active = tab >= 0 && std::size_t(tab) < impl->book.sheets.size() ? std::size_t(tab) : 0;
        m_impl = std::move(impl);
    } catch (Error &e) {
        // The path is added to the error before it is rethrown unchanged.
        e.setFile(path);
        throw;
    }
}

void Workbook::save(const std::filesystem::path &path)
{
    impl().settle();
    std::filesystem::path temp = path;
    // The temporary file lies beside the target, so the rename below stays in one directory; the
    // target is replaced only after a complete write.
    temp += ".tmp" + std::to_string(std::random_device{}());
    auto removeTemp = [&] {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    };
    auto failed = [&](const std::string &why) {
        removeTemp();
        Error e(ErrorKind::FileUnwritable, "Can't write the file \"" + path.string() + "\"" + why);
        e.setFile(path);
        throw e;
    };
    {
        // The stream keeps no reason of its own: the system's is in errno.
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        try {
            impl().book.write([&out](const std::uint8_t *data, std::size_t size) {
                out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
            });
        } catch (...) {
            out.close();
            removeTemp();
            throw;
        }
        out.close();
        // A failed write or close shows only in the stream state; errno gives a reason when the
        // system set one, else the message has none.
        if (!out) {
            const int reason = errno;
            // failed always throws, so the rename is reached only after a successful write.
            failed(reason ? ": " + std::generic_category().message(reason) : std::string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
        failed(": " + ec.message());
}

// Every operation except close, isOpen, sheetCount and activeSheet throws logic_error when no
// workbook is open. Const methods get a mutable Impl here, so they too can close a gap.
Workbook::Impl &Workbook::impl() const
{
    if (!m_impl)
        throw std::logic_error("No workbook is open");
    return *m_impl;
}

void Workbook::close()
{
    m_impl.reset();
}
bool Workbook::isOpen() const
{
    return m_impl != nullptr;
}

int Workbook::sheetCount() const
{
    return m_impl ? int(impl().book.sheets.size()) : 0;
}

std::string Workbook::sheetName(int sheet) const
{
    // Sheets are numbered from 1; m_impl is checked first so the range test sees a real count.
    if (!m_impl || sheet < 1 || sheet > sheetCount())
        throw std::out_of_range("No sheet " + std::to_string(sheet));
    return utf16ToUtf8(impl().book.sheets[std::size_t(sheet - 1)].name);
}

int Workbook::activeSheet() const
{
    return m_impl ? int(impl().active) + 1 : 0;
}

void Workbook::setActiveSheet(int sheet)
{
    if (!m_impl || sheet < 1 || sheet > sheetCount())
        throw std::out_of_range("No sheet " + std::to_string(sheet));
    // The gap belongs to the sheet that was active, so it is put back before the active sheet
    // changes.
    impl().settle();
    impl().active = std::size_t(sheet - 1);
    impl().book.globals.setActiveTab(sheet - 1);
    // Exactly the new active sheet is marked selected, so the stored active tab and the selection
    // agree.
    for (std::size_t i = 0; i < impl().book.sheets.size(); ++i)
        impl().book.sheets[i].setSelected(i == impl().active);
}

CellValue Workbook::cellValue(int row, int col) const
{
    CellValue v;
    const Cell *c = impl().sheet(rowIndex(row)).cells.find(rowIndex(row), colIndex(col));
    // A cell with no entry reads as a default CellValue.
    if (!c)
        return v;
    const StringTable &strings = impl().book.globals.strings;
    switch (c->kind) {
    case Cell::Kind::Blank: break;
    case Cell::Kind::Number:
        v.kind = CellValue::Kind::Number;
        v.number = c->number;
        break;
    case Cell::Kind::Text:
        v.kind = CellValue::Kind::Text;
        v.text = utf16ToUtf8(strings.at(c->sst).text);
        break;
    case Cell::Kind::Boolean:
        v.kind = CellValue::Kind::Boolean;
        v.number = c->code ? 1 : 0;
        break;
    case Cell::Kind::Error:
        v.kind = CellValue::Kind::Error;
        v.number = c->code;
        v.text = errorText(c->code);
        break;
    case Cell::Kind::Formula: {
        const Formula &f = *c->formula;
        // In a BIFF8 formula result, 0xFFFF in bytes 6 and 7 marks a non-number whose type is in
        // byte 0; any other value means the 8 bytes are the cached double.
        if (get16(f.body, 6) != 0xFFFF) {
            v.kind = CellValue::Kind::Number;
            std::memcpy(&v.number, f.body.data(), 8);
        } else if (f.body[0] == 0) {
            v.kind = CellValue::Kind::Text;
            v.text = utf16ToUtf8(f.string);
        } else if (f.body[0] == 1) {
            v.kind = CellValue::Kind::Boolean;
            v.number = f.body[2] ? 1 : 0;
        } else if (f.body[0] == 2) {
            v.kind = CellValue::Kind::Error;
            v.number = f.body[2];
            v.text = errorText(f.body[2]);
        } else {
            v.kind = CellValue::Kind::Text;   // an empty text result
        }
        break;
    }
    }
    return v;
}

// Numbers go through numberText and booleans become TRUE or FALSE; text, errors and empty cells
// use the value's text.
std::string Workbook::cellText(int row, int col) const
{
    CellValue v = cellValue(row, col);
    switch (v.kind) {
    case CellValue::Kind::Number: return numberText(v.number);
    case CellValue::Kind::Boolean: return v.number != 0 ? "TRUE" : "FALSE";
    default: return v.text;
    }
}

void Workbook::setCellText(int row, int col, std::string_view text)
{
    // Conversion and hashing happen in one pass; a text over the limit goes to the UTF-16
    // overload, which cuts it and hashes the shorter text again, since this hash covers every
    // unit.
    const HashedText units = utf8ToHashedUtf16(text, impl().units);
    if (units.units.size() > kMaxTextUnits)
        setCellText(row, col, units.units);
    else
        impl().setText(rowIndex(row), colIndex(col), units.units, units.hash);
}

void Workbook::setCellText(int row, int col, std::u16string_view text)
{
    // A text of 40000 units keeps its first 32767.
    text = text.substr(0, kMaxTextUnits);
    impl().setText(rowIndex(row), colIndex(col), text, textHash(text));
}

void Workbook::setCellInteger(int row, int col, std::int64_t value)
{
    // Values beyond 2^53 in magnitude become the nearest double.
    setCellNumber(row, col, double(value));
}

void Workbook::setCellNumber(int row, int col, double value)
{
    Cell &c = impl().sheet(rowIndex(row)).cells.cell(rowIndex(row), colIndex(col));
    c.kind = Cell::Kind::Number;
    c.number = value;
}

void Workbook::insertAndCopyRows(int firstRow, int lastRow, int destRow, int count)
{
    if (count < 0 || lastRow < firstRow)
        throw std::invalid_argument("insertAndCopyRows: bad block or count");
    // Row 0 only checks that the active sheet is a worksheet and closes a gap on another sheet;
    // insertCopiedRows then decides what happens to the gap it is given.
    impl().sheet(0);   // the copy itself decides whether the rows it leaves below stay where they are
    insertCopiedRows(impl().book, impl().active, rowIndex(firstRow), rowIndex(lastRow), rowIndex(destRow),
                     std::uint32_t(count), impl().gap);
}

void Workbook::deleteRows(int firstRow, int count)
{
    if (count < 0)
        throw std::invalid_argument("deleteRows: negative count");
    impl().sheet();
    std::uint32_t first = rowIndex(firstRow);
    // The count is clipped to the rows left: firstRow 65530 gives first 65529, so a count of 100
    // becomes 7.
    count = int(std::min<std::uint32_t>(std::uint32_t(count), 0x10000 - first));
    xls::deleteRows(impl().book, impl().active, first, std::uint32_t(count));
}

int Workbook::getRowHeight(int row) const
{
    const CellStore &cells = impl().sheet(rowIndex(row)).cells;
    const Row *r = cells.findRow(rowIndex(row));
    // Only the low 15 bits of a row record hold the height; rows with no record report the sheet's
    // default height.
    return r && r->hasRecord ? r->height & 0x7FFF : cells.defaultHeight();
}

void Workbook::setRowHeight(int row, int twips)
{
    if (twips < 0 || twips > 8192)
        throw std::invalid_argument("Row height must be 0 to 8192 twips");
    Row &r = impl().sheet(rowIndex(row)).cells.row(rowIndex(row));
    r.hasRecord = true;
    r.height = std::uint16_t(twips);
    r.flags |= 0x40;   // the height was set, not fitted to the contents
}

int Workbook::cellFormatIndex(int row, int col) const
{
    const CellStore &cells = impl().sheet(rowIndex(row)).cells;
    std::uint32_t r = rowIndex(row);
    std::uint16_t c = colIndex(col);
    const Cell *cell = cells.find(r, c);
    // A cell with no entry takes the format the store gives for its row and column.
    return cell ? cell->xf : cells.defaultXf(r, c);
}

CellFormat Workbook::getCellFormatDef(int row, int col) const
{
    return impl().book.globals.formats.format(std::size_t(cellFormatIndex(row, col)));
}

int Workbook::nearestColorIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    return impl().book.globals.formats.nearestColor(red, green, blue);
}

int Workbook::addFormat(const CellFormat &format)
{
    return impl().book.globals.formats.add(format);
}

void Workbook::setCellFormat(int row, int col, int xfIndex)
{
    // The index must name an existing XF record, since it is stored unchecked in the cell.
    if (xfIndex < 0 || std::size_t(xfIndex) >= impl().book.globals.formats.xfCount())
        throw std::out_of_range("No cell format " + std::to_string(xfIndex));
    impl().sheet(rowIndex(row)).cells.cell(rowIndex(row), colIndex(col)).xf = std::uint16_t(xfIndex);
}

void Workbook::mergeCells(int firstRow, int firstCol, int lastRow, int lastCol)
{
    // rowIndex tops out at 65535, so the 16-bit casts keep every valid row.
    CellRange m{std::uint16_t(rowIndex(firstRow)), std::uint16_t(rowIndex(lastRow)), colIndex(firstCol),
                colIndex(lastCol)};
    if (m.firstRow > m.lastRow || m.firstCol > m.lastCol)
        throw std::invalid_argument("mergeCells: empty range");
    std::vector<CellRange> &merges = impl().sheet(m.lastRow).merges;
    // A cell belongs to one merged range at most: ranges the new one overlaps give way.
    std::erase_if(merges, [&](const CellRange &o) {
        // Two ranges overlap when they share rows and share columns: A1:B2 and B2:C3 overlap at
        // B2, while A1:B2 and C1:D2 do not.
        return o.firstRow <= m.lastRow && m.firstRow <= o.lastRow && o.firstCol <= m.lastCol && m.firstCol <= o.lastCol;
    });
    merges.push_back(m);
}

void Workbook::insertHPageBreak(int row)
{
    std::uint16_t r = std::uint16_t(rowIndex(row));
    // Row 1 is skipped, as is a row that already has a break; a new break covers columns 0 to 255.
    if (r == 0)
        return;   // the first row starts the first page already
    std::vector<PageBreak> &breaks = impl().sheet(r).breaks;
    for (const PageBreak &p : breaks)
        if (p.row == r)
            return;
    breaks.push_back({r, 0, 255});
}

std::vector<int> Workbook::hPageBreaks() const
{
    std::vector<int> rows;
    for (const PageBreak &p : impl().sheet().breaks)
        rows.push_back(p.row + 1);
    // Returned 1-based and sorted, whatever order the breaks were added in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

CellArea Workbook::mergedArea(int row, int col) const
{
    const std::uint32_t r = rowIndex(row);
    const std::uint16_t c = colIndex(col);
    for (const CellRange &m : impl().sheet(r).merges)
        if (m.firstRow <= r && r <= m.lastRow && m.firstCol <= c && c <= m.lastCol)
            return {m.firstRow + 1, m.firstCol + 1, m.lastRow + 1, m.lastCol + 1};
    // A cell in no merged range is its own one-cell area.
    return {row, col, row, col};
}

// Widths are in 1/256 of a character. The first COLINFO covering the column decides, giving 0 if
// it is hidden; otherwise STANDARDWIDTH wins over DEFCOLWIDTH in either order, and with neither
// the width is 8 characters, 2048.
int Workbook::columnWidth(int col) const
{
    const std::uint16_t c = colIndex(col);
    int standard = 8 * 256;
    bool hasStandard = false;
    for (const Record &record : impl().sheet(0).records) {
        if (record.id == rec::ColInfo && record.data.size() >= 10) {
            if (get16(record.data, 0) <= c && c <= get16(record.data, 2))
                return (get16(record.data, 8) & 0x0001) ? 0 : get16(record.data, 4);
        } else if (record.id == rec::StandardWidth && record.data.size() >= 2) {
            standard = get16(record.data, 0);
            hasStandard = true;
        } else if (record.id == rec::DefColWidth && record.data.size() >= 2 && !hasStandard) {
            standard = get16(record.data, 0) * 256;
        }
    }
    return standard;
}

Font Workbook::defaultFont() const
{
    return impl().book.globals.formats.defaultFont();
}

void Workbook::addPicture(const std::vector<std::uint8_t> &bytes, int firstRow, int firstCol, int lastRow, int lastCol,
                          int topOffset)
{
    if (topOffset < 0 || topOffset > 255)
        throw std::invalid_argument("A picture's offset in its row must be 0 to 255");
    // topOffset is the row offset of the picture's top edge, limited to 0 to 255.
    art::CellAnchor anchor{colIndex(firstCol), std::uint16_t(rowIndex(firstRow)), colIndex(lastCol),
                           std::uint16_t(rowIndex(lastRow)), std::uint16_t(topOffset)};
    Sheet &s = impl().sheet(anchor.row2);
    art::pictureKind(bytes);
    // The picture's bytes go into the book-wide drawing store, and the index it returns is what
    // the sheet's drawing refers to.
    std::uint32_t pib = impl().book.globals.drawings.storePicture(bytes);
    SheetDrawing(s.records).addPicture(impl().book.globals.drawings, pib, anchor);
    if (impl().gap)
        impl().gap->plainBlock.reset();   // the picture may lie in a block copied before
}

}   // namespace xls
