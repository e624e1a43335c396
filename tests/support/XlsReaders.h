#pragma once
// What independent readers make of an .xls file: python3-xlrd (with formatting
// information), Apache POI HSSF and LibreOffice. Tests compare these with what
// the engine was told to write, so that "the file is right" never rests on the
// engine reading its own output.
//
//     const xlsreaders::AllReaders read = xlsreaders::readWithAll(path);
//     ASSERT_TRUE(read.xlrd.ok() && read.poi.ok() && read.libreOffice.ok());
//     EXPECT_EQ(read.xlrd.sheets[0].text(5, 0), QStringLiteral("EXT-001"));  // A6
//     EXPECT_TRUE(read.poi.sheets[0].cell(5, 0)->bold);
//     EXPECT_EQ(read.libreOffice.sheets[0].value(5, 0), QStringLiteral("EXT-001"));
//
// Rows and columns here are counted from 0, as all three readers count them.
// A reader that rejects the file gives a non-empty `error`; so does a harness
// failure (missing tool, time-out), prefixed "harness:". Tests assert ok().
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace xlsreaders {

// The source tree and the folder of the built programs: from TARNELO_SOURCE_DIR
// and TARNELO_BIN_DIR when set, else the running test's own folder and the
// source folder its build was configured from.
QString sourceDir();
QString binDir();

// A number as decimal text: whole numbers without decimals ("12", "-3"), others
// in the shortest form that reads back as the same double ("0.1", "1000000000000000.5").
QString decimalText(double value);

struct Cell {
    int row = 0;
    int col = 0;
    QString type;       // "text", "number", "bool", "error" or "blank"
    QJsonValue value;   // string, double or bool; an error as its text ("#DIV/0!")
    QString formula;    // POI only: the formula's text, empty for plain values
    int xf = -1;
    int fontColour = -1;     // palette index of the font colour (0x7FFF automatic)
    bool bold = false;       // font weight 700 or more
    bool boldFlag = false;   // xlrd only: the font record's own bold bit
    bool italic = false;
    int fontHeight = 0;   // twips
    QString fontName;
    QString numberFormat;
    int fillPattern = 0;
    int fillColour = 0;
    QList<int> borders;   // line styles: left, right, top, bottom
    int hAlign = 0;

    // The value as the imports read it: text as is, numbers by decimalText,
    // booleans TRUE/FALSE, errors their text, blanks "".
    QString text() const;
    // Every formatting field but the XF's number, to compare a cell's look
    // before and after a change.
    QString formatSignature() const;
};

struct Merge {
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    bool operator==(const Merge &) const = default;
};

struct RowInfo {
    int row = 0;
    int height = 0;        // twips
    bool custom = false;   // the height was set, not derived from the font
    bool hidden = false;
};

// A drawing object as POI sees it.
struct Shape {
    QString kind;          // POI class: HSSFPicture, HSSFSimpleShape, ...
    int objectType = -1;   // OBJ record type: 8 picture, 5 chart, ...
    Merge anchor;          // top-left and bottom-right cells
    QList<int> offsets;    // dx1, dy1, dx2, dy2
    int anchorType = -1;   // 0 move and resize, 2 move only, 3 neither
    QString mime;          // pictures only
    int size = 0;          // pictures only: bytes of the picture data
    QString sha1;          // pictures only: of the picture data, in hex
    int spid = 0;          // the OfficeArt shape id
};

struct Sheet {
    QString name;
    QList<Cell> cells;
    QList<Merge> merges;
    QList<RowInfo> rows;           // rows that have a ROW record
    QMap<int, int> columnWidths;   // xlrd: columns with COLINFO; POI: columns 0..max used
    QList<int> rowBreaks;          // each the first row of a new page
    // POI only:
    bool active = false;
    bool selected = false;
    QString header, footer;   // "left|centre|right"
    QList<Shape> shapes;
    int charts = 0;
    // The sheet's OfficeArt drawing (DG record); dgId 0 when the sheet has none.
    int dgId = 0, dgShapes = 0, dgLastSpid = 0;

    const Cell *cell(int row, int col) const;
    QString text(int row, int col) const;   // "" for a missing cell
    const RowInfo *rowInfo(int row) const;
    QList<Shape> pictures() const;
};

// Constant-time lookups in a large sheet that no longer changes (Sheet::cell
// searches the list, which suits the small sheets most tests read).
class CellIndex {
public:
    explicit CellIndex(const Sheet &sheet);
    const Cell *cell(int row, int col) const;
    QString text(int row, int col) const;   // "" for a missing cell

private:
    const Sheet &m_sheet;
    QHash<QPair<int, int>, qsizetype> m_at;
};

struct Workbook {
    QString reader;   // "xlrd" or "poi"
    QString error;
    int activeSheet = -1;   // xlrd: the sheet whose window is active; POI: the workbook's active tab
    int xfCount = 0;        // cell and style formats (XF records)
    QList<Sheet> sheets;
    // POI only:
    QStringList pictureData;         // mime type of each picture in the workbook's store
    QStringList pictureHashes;       // SHA-1 of each, in hex
    QStringList names;               // defined names as "name=refersTo"
    QMap<int, QList<int>> palette;   // index 8..63 -> r, g, b
    // The OfficeArt drawing group (DGG record): spidMax 0 when there is none.
    int spidMax = 0, shapesSaved = 0, drawingsSaved = 0;
    QList<QPair<int, int>> idClusters;   // drawing id, shape ids used; cluster i holds ids (i+1)*1024..

    bool ok() const { return error.isEmpty(); }
    const Sheet *sheet(const QString &name) const;
    QStringList sheetNames() const;
};

// Full: values, formats and layout. ValuesOnly: the cells' values alone (xlrd
// then leaves blank cells out), for sheets too large for the full account.
enum class Detail { Full, ValuesOnly };

Workbook readWithXlrd(const QString &path, Detail detail = Detail::Full);
Workbook readWithPoi(const QString &path, Detail detail = Detail::Full);
// One JVM start for many files.
QList<Workbook> readWithPoi(const QStringList &paths, Detail detail = Detail::Full);

// Breaches of the rules that tie shape ids to drawings (POI only): ids unique
// in the workbook, each in an id cluster of its own sheet's drawing, none above
// the drawing's last id or the group's maximum, one drawing id per sheet. POI
// and LibreOffice overlook these; Excel repairs, or refuses, a file that breaks them.
QStringList officeArtProblems(const Workbook &poi);

// Where xlrd and POI read the same file differently (values, formats, merges,
// row heights, column widths, page breaks, sheet names): one line per difference.
QStringList disagreements(const Workbook &xlrd, const Workbook &poi);

struct LibreOfficeShape {
    QString type;                              // com.sun.star.drawing.GraphicObjectShape, ...OLE2Shape (charts)
    int anchorRow = -1, anchorCol = -1;        // -1 when anchored to the page
    int x = 0, y = 0, width = 0, height = 0;   // 1/100 mm
};

struct LibreOfficeSheet {
    QString name;
    QList<QStringList> values;   // CSV of the cell values
    QList<QStringList> shown;    // CSV of the cells as displayed (number formats applied)
    QStringList charts;
    QList<LibreOfficeShape> shapes;
    QMap<int, int> rowHeights;   // 1/100 mm, rows 0..last used (at least 0..99, at most 0..1999)
    QMap<int, bool> manualHeights;

    QString value(int row, int col) const;
    QString shownText(int row, int col) const;
    int pictures() const;   // graphic objects (charts not counted)
};

// No active sheet: LibreOffice without a display applies none.
struct LibreOfficeView {
    QString error;
    QList<LibreOfficeSheet> sheets;
    QString pdfText;
    int pdfPages = 0;
    int pdfImages = 0;   // raster images drawn in the PDF

    bool ok() const { return error.isEmpty(); }
    const LibreOfficeSheet *sheet(const QString &name) const;
};

// Opens the file in LibreOffice once (private profile, time-out guarded) and
// converts every sheet to CSV and, unless told not to, the workbook to PDF.
enum class Pdf { Make, Skip };
LibreOfficeView convertWithLibreOffice(const QString &path, Pdf pdf = Pdf::Make, int timeoutSeconds = 240);

// All three readers on one file, run side by side.
struct AllReaders {
    Workbook xlrd;
    Workbook poi;
    LibreOfficeView libreOffice;
};
AllReaders readWithAll(const QString &path, Detail detail = Detail::Full, Pdf pdf = Pdf::Make);

// True when a number LibreOffice printed in a CSV (possibly rounded to 15
// significant digits, "1E+015") stands for `value`.
bool sameNumber(const QString &csvText, double value);

}   // namespace xlsreaders
