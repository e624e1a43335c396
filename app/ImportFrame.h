#pragma once

// The workbook imports of service mode (equipment with validity dates, route
// equipment, corrections of equipment data) share one frame: a start message, a
// file chooser, sheet 1 of the chosen workbook read row by row from a first row
// down to the first row whose column 1 is empty (or past a last row), the row
// number shown in a label before each row, and an end message. A member states
// its texts, rows, label and the work of one row.
//
// Each row's records are written as soon as the row is read: rows done stay
// written whatever happens to later rows. A row body writes its row all or
// nothing (in one transaction), so a row that fails, a database error or a lost
// connection included, leaves none of its records; the error names the row.
// When the member's window closes while the import runs, the import stops
// before the next row and says so. The whole workbook is read and checked
// when it is opened, so a file that is not a readable workbook stops the import
// with a message before anything is written.

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

class QLabel;
class QWidget;

namespace xls {
class Workbook;
}

namespace importframe {

// A cell that a row body cannot read; the frame stops the import and names the row.
class CellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sheet 1 of the workbook being imported, read by the imports' rules.
class ImportSheet {
public:
    explicit ImportSheet(const xls::Workbook &book) : m_book(book) {}

    // The value as text (a number as its decimal text, a formula its result),
    // blanks removed at both ends; an empty cell gives "".
    QString text(int row, int col) const;
    // The text read as a decimal whole number; `fallback` when it is not one.
    qint64 wholeNumber(int row, int col, qint64 fallback) const;
    // The value itself as a whole number: a number rounded to the nearest one,
    // a text that reads as one; anything else throws CellError.
    qint32 id(int row, int col) const;
    // A date written dd.mm.yyyy, at 00:00:00.000. Characters 3 and 6 are not
    // read (05/03/2024 is 5 March too), nor any after the tenth. A text whose
    // day, month and year are not in digits there, or an impossible day,
    // throws CellError.
    QDateTime date(int row, int col) const;

private:
    const xls::Workbook &m_book;
};

struct ImportMember {
    QWidget *window = nullptr;   // parent of the messages and the file chooser
    QString startText;
    int firstRow = 1;
    std::function<int()> lastRow;   // read afresh before each row; empty: no last row
    QLabel *progress = nullptr;     // shows the row being read, and keeps the last one
    std::function<void(const ImportSheet &sheet, int row)> rowBody;
};

// Runs a member from its button's click. Errors reach the caller's guard (the
// program's report of unhandled errors); a cell's or the database's error of a
// row as "Erro na linha: N - " followed by its own text.
void run(const ImportMember &member);

inline const char *const kEndText = "Fim da Importação...";
inline const char *const kWindowClosedText =
    "A importação parou antes da linha %1 porque a janela foi fechada. As linhas anteriores ficaram gravadas.";

}   // namespace importframe
