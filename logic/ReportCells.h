#pragma once

// What the workbooks write, without the frame that writes them: the header
// cells and notes of a one-record sheet, the columns of a listing, the rows a
// report deletes, and the texts of dates and notes as the workbooks show them.
// A window's logic states these; the export frame (widgets/) fills them in.

#include <QDateTime>
#include <QString>
#include <vector>

namespace xls {
class Workbook;
}

namespace reportcells {

struct RowSpan {
    int first = 0;
    int count = 0;
};

struct Cell {
    int row = 0;
    int col = 0;
    QString value;
};

// Where the one-record sheets of the equipment and works windows differ.
struct SheetLayout {
    std::vector<Cell> header;   // written in this order
    QString notes;              // appended to (63, 3) without its line breaks
    int questionCol = 3;
    int dateCol = 20;
    int answerCol = 26;
    // The photo report's rows deleted before saving: the question model rows,
    // the photo heading row and the template rows around it that go with them.
    std::vector<RowSpan> photoReportEnd = {{73, 5}};
};

// One column of a listing: a field of the list's current record into a cell.
struct ListingColumn {
    enum class As { Number, Text, Date };
    int col = 0;
    QString field;   // a field of the list, calculated fields included
    As as = As::Text;
};

// The steps before a report is saved: its model rows deleted in the order
// given, and sheet 1 made active again when the report fills two sheets.
void beforeSaving(xls::Workbook &book, const std::vector<RowSpan> &modelRows, bool twoSheets);

// A text into a cell as the UTF-16 it already is; the cell keeps its format.
// A cell that wraps its text shows it whole when printed: the rows of its
// area grow to the lines the text takes (fitRows).
void setText(xls::Workbook &book, int row, int col, const QString &value);

// Spreadsheet programs keep the row heights a file gives them, so a wrapped
// text needs its rows made tall enough here: when the cell at (row, col)
// wraps its text, the last row of its area (its merged cells, or the cell)
// grows until the area holds every line of `text`. Rows never shrink.
void fitRows(xls::Workbook &book, int row, int col, const QString &text);

// "dd.mm.yyyy", the dates of every workbook ("" for no date).
QString dateText(const QDateTime &value);

// The notes as one line: every line break taken out, nothing put between the lines.
QString joinedLines(const QString &text);

}   // namespace reportcells
