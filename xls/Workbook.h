#pragma once
// The workbook engine: reads, changes and writes Excel 97-2003 workbooks (.xls,
// BIFF8 records inside a compound file) with the C++ standard library alone.
//
// Conventions shared by every member:
// - Rows and columns are counted from 1, as the reports and imports count them
//   (cell (1, 1) is A1). Sheets are counted from 1 too ("sheet 1").
// - Cell, row, format, merge, page-break and picture operations work on the
//   active sheet (setActiveSheet), the way a report fills one sheet at a time.
// - Texts are UTF-8.
// - Anything the engine does not interpret (column widths, print set-up,
//   headers and footers, styles, names, charts, other streams of the file...)
//   is written back exactly as it was read.
#include "xls/Error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xls {

// Colour index meaning "automatic" (the window text colour) in fonts.
inline constexpr std::uint16_t kAutomaticColor = 0x7FFF;

struct Font {
    std::string name = "Arial";
    std::uint16_t heightTwips = 200;              // 1/20 of a point: 200 = 10 pt
    std::uint16_t colorIndex = kAutomaticColor;   // palette index (nearestColorIndex)
    std::uint16_t weight = 400;                   // 400 normal, 700 bold
    bool italic = false;
    bool strikeout = false;
    bool outline = false;
    bool shadow = false;
    std::uint8_t underline = 0;   // 0 none, 1 single, 2 double, 0x21/0x22 accounting
    std::uint16_t script = 0;     // 0 normal, 1 superscript, 2 subscript
    std::uint8_t family = 0;
    std::uint8_t charset = 0;

    bool bold() const { return weight >= 700; }
    void setBold(bool on) { weight = on ? 700 : 400; }
    bool operator==(const Font &) const = default;
};

struct Border {
    std::uint8_t style = 0;         // 0 none, 1 thin, 2 medium, 5 thick, 6 double...
    std::uint8_t colorIndex = 64;   // palette index; 64 = automatic
    bool operator==(const Border &) const = default;
};

// A cell format as a value: everything an XF record says, with its font and
// number format resolved. Change fields and hand it to Workbook::addFormat.
struct CellFormat {
    Font font;
    std::string numberFormat = "General";
    std::uint8_t hAlign =
        0;   // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre across, 7 distributed
    std::uint8_t vAlign = 2;   // 0 top, 1 centre, 2 bottom, 3 justify, 4 distributed
    bool wrapText = false;
    bool justifyLast = false;
    std::uint8_t rotation = 0;
    std::uint8_t indent = 0;
    bool shrinkToFit = false;
    std::uint8_t readingOrder = 0;
    bool locked = true;
    bool hidden = false;
    bool prefixed = false;             // the lotus-style text prefix flag
    std::uint16_t parentStyle = 0;     // index of the style XF it inherits from
    std::uint8_t usedAttributes = 0;   // which groups differ from the parent style (6 bits)
    Border left, right, top, bottom;
    Border diagonal;
    std::uint8_t diagonalLines = 0;    // 1 down, 2 up, 3 both
    std::uint8_t fillPattern = 0;      // 0 none, 1 solid, 2.. patterns
    std::uint8_t fillForeColor = 64;   // palette index
    std::uint8_t fillBackColor = 65;   // palette index
    bool hasExtension = false;         // an XFEXT record refines this format
    bool operator==(const CellFormat &) const = default;
};

// A block of cells, rows and columns counted from 1, last ones included.
struct CellArea {
    int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;
    bool operator==(const CellArea &) const = default;
};

// A cell's value as stored, for readers that must tell a number from a text.
struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;   // Number; Boolean as 0/1; Error as its code
    std::string text;    // Text
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Reads the whole file into memory. A missing file throws Error of kind
    // FileMissing whose what() is exactly: Can't find the file "PATH"; a file
    // that cannot be read, FileUnreadable; anything else unreadable throws
    // FormatError. Every error names the file (Error::file). The previous
    // workbook, if any, is dropped first.
    void open(const std::filesystem::path &path);
    // Writes to a temporary file beside `path`, then renames it over `path`;
    // a failure throws Error of kind FileUnwritable and leaves `path` as it was.
    void save(const std::filesystem::path &path);
    void close();
    bool isOpen() const;

    int sheetCount() const;
    std::string sheetName(int sheet) const;
    // The sheet the operations below work on; setting it also makes it the sheet
    // shown (and the only one selected) when the saved file is opened.
    int activeSheet() const;
    void setActiveSheet(int sheet);

    // ---- cells -------------------------------------------------------------
    // The value as the imports read it: text as is; a number as its shortest
    // decimal text ("12", "0.5", "-3.25"), a whole number without decimals;
    // a formula's cached result; TRUE/FALSE; an error as "#DIV/0!" etc.;
    // an empty or missing cell as "".
    std::string cellText(int row, int col) const;
    CellValue cellValue(int row, int col) const;
    // Writing keeps the cell's format; a new cell takes the row's or else the
    // column's default format.
    void setCellText(int row, int col, std::string_view text);   // UTF-8
    // The same from UTF-16 code units, as a caller holding UTF-16 text has them.
    void setCellText(int row, int col, std::u16string_view text);
    void setCellInteger(int row, int col, std::int64_t value);
    void setCellNumber(int row, int col, double value);

    // ---- rows --------------------------------------------------------------
    // Inserts `count` copies of rows firstRow..lastRow at destRow (which may lie
    // inside or below the block). Copies carry values, formats, formulas (their
    // relative references follow the copy), merged cells, row heights, page
    // breaks and pictures (not charts or comments). Everything at or below
    // destRow moves down: cells, row heights, merges, page breaks, picture and
    // chart anchors, comments, and formula references to the moved rows (also
    // from other sheets and defined names).
    void insertAndCopyRows(int firstRow, int lastRow, int destRow, int count);
    // Removes rows firstRow..firstRow+count-1 and moves the rows below up.
    // References to removed cells become #REF! (ranges shrink); merges inside
    // the removed rows go with them. Pictures, charts and comments are kept:
    // those below move up, those anchored in the removed rows move to the cut.
    void deleteRows(int firstRow, int count);
    // Row height in twips (1/20 of a point): a row without its own height has
    // the sheet's default height.
    int getRowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // ---- formats -----------------------------------------------------------
    CellFormat getCellFormatDef(int row, int col) const;
    // The XF index the cell uses (the row's or column's default when the cell is empty).
    int cellFormatIndex(int row, int col) const;
    // Palette index (8..63) whose colour is nearest to the RGB value, using the
    // workbook's own palette when it has one, else Excel's default palette.
    int nearestColorIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    // Index of an existing cell XF equal to `format`, or of a new one (with a new
    // font and number format when no equal one exists).
    int addFormat(const CellFormat &format);
    void setCellFormat(int row, int col, int xfIndex);

    // ---- layout ------------------------------------------------------------
    void mergeCells(int firstRow, int firstCol, int lastRow, int lastCol);
    // A horizontal page break above `row`: `row` starts a new printed page
    // (nothing for row 1, which starts the first page anyway).
    void insertHPageBreak(int row);
    // Page breaks of the active sheet: the rows that start a new page.
    std::vector<int> hPageBreaks() const;
    // The merged cells that hold (row, col), or the cell alone.
    CellArea mergedArea(int row, int col) const;
    // A column's width in 1/256 of the width of the digit 0 in the default
    // font (the unit of the file's column records); a column without a width
    // of its own has the sheet's standard width, a hidden one 0.
    int columnWidth(int col) const;
    // The workbook's default font, the first of its fonts: column widths count its digit 0.
    Font defaultFont() const;

    // ---- pictures ----------------------------------------------------------
    // Adds a PNG or JPEG picture (the kind is read from the bytes) anchored from
    // the top-left corner of (firstRow, firstCol) to the top-left corner of
    // (lastRow, lastCol); it moves with its cells but keeps its size. Its top
    // lies `topOffset` 256ths of firstRow's height below the row's top (0 to
    // 255), the other offsets are zero. The sheet may already hold pictures and charts.
    void addPicture(const std::vector<std::uint8_t> &bytes, int firstRow, int firstCol, int lastRow, int lastCol,
                    int topOffset = 0);

private:
    struct Impl;
    Impl &impl() const;   // the open workbook, or std::logic_error
    std::unique_ptr<Impl> m_impl;
};

}   // namespace xls
