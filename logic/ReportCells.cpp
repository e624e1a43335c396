#include "logic/ReportCells.h"

#include "logic/TextLines.h"
#include "xls/Workbook.h"

#include <algorithm>
#include <cmath>

namespace reportcells {

namespace {

// What a cell gives up of its width: the inner margins at both sides, and
// each level of indent (both in widths of the digit 0).
constexpr double kMarginDigits = 1.0;
constexpr double kIndentDigits = 2.0;
// Arial's letters are a little wider than DejaVu Sans' beside their digit 0.
constexpr double kWidthReserve = 0.94;
// A line is 1.2 times the font's size, and the cell keeps 3 points above and below.
constexpr double kLineSpacing = 1.2;
constexpr double kRowPadding = 3.0;
constexpr int kTallestRow = 8136;   // twips: the most a row can be (8192), in whole steps
// Rows grow in steps of 72 twips (3.6 points), which LibreOffice places
// exactly: other heights drift in its rounding down a long sheet, and a
// picture that begins at a page break then shows a hair of itself on the page before.
constexpr int kHeightStep = 72;

int areaHeight(const xls::Workbook &book, const xls::CellArea &area)
{
    int twips = 0;
    for (int r = area.firstRow; r <= area.lastRow; ++r)
        twips += book.getRowHeight(r);
    return twips;
}

}   // namespace

void setText(xls::Workbook &book, int row, int col, const QString &value)
{
    book.setCellText(row, col,
                     std::u16string_view(reinterpret_cast<const char16_t *>(value.utf16()), size_t(value.size())));
    fitRows(book, row, col, value);
}

void fitRows(xls::Workbook &book, int row, int col, const QString &text)
{
    if (text.isEmpty())
        return;
    const xls::CellFormat format = book.getCellFormatDef(row, col);
    if (!format.wrapText)
        return;
    const xls::CellArea area = book.mergedArea(row, col);
    double digits = -kMarginDigits - kIndentDigits * format.indent;
    for (int c = area.firstCol; c <= area.lastCol; ++c)
        digits += book.columnWidth(c) / 256.0;
    // The line's width in ems of the cell's font: column widths count the
    // digit 0 of the workbook's default font.
    const double points = format.font.heightTwips / 20.0;
    const double unitPoints = book.defaultFont().heightTwips / 20.0;
    const double lineEms = kWidthReserve * digits * textlines::digitEms(false) * unitPoints / points;
    const int lines = textlines::lines(text, lineEms, format.font.bold());
    const int needed = int(std::ceil(20 * (lines * kLineSpacing * points + kRowPadding)));
    const int missing = needed - areaHeight(book, area);
    if (missing <= 0)
        return;
    const int grown = book.getRowHeight(area.lastRow) + missing;
    book.setRowHeight(area.lastRow, std::min(kTallestRow, (grown + kHeightStep - 1) / kHeightStep * kHeightStep));
}

void beforeSaving(xls::Workbook &book, const std::vector<RowSpan> &modelRows, bool twoSheets)
{
    for (const RowSpan &rows : modelRows)
        book.deleteRows(rows.first, rows.count);
    if (twoSheets)
        book.setActiveSheet(1);
}

QString dateText(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate day = value.date();
    // Written digit by digit: a listing writes thousands of dates, and
    // QDateTime::toString reads its format again at every call.
    if (day.year() < 1 || day.year() > 9999)
        return value.toString(QStringLiteral("dd.MM.yyyy"));
    QString text(10, QLatin1Char('.'));
    QChar *out = text.data();
    const auto digits = [out](int first, int count, int number) {
        for (int i = first + count - 1; i >= first; --i, number /= 10)
            out[i] = QLatin1Char(char('0' + number % 10));
    };
    digits(0, 2, day.day());
    digits(3, 2, day.month());
    digits(6, 4, day.year());
    return text;
}

QString joinedLines(const QString &text)
{
    QString joined = text;
    joined.remove(QLatin1Char('\r'));
    joined.remove(QLatin1Char('\n'));
    return joined;
}

}   // namespace reportcells
