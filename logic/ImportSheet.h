#pragma once

// Sheet 1 of a workbook being imported, read by the rules every workbook
// import of service mode shares (the frame itself is widgets/ImportFrame.h).

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace xls {
class Workbook;
}

namespace importframe {

// A cell that a row body cannot read; the frame stops the import and names the row.
class CellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a cell reads as a whole number.
struct WholeReading {
    enum Kind {
        Empty,
        Whole,         // a decimal whole number of 64 bits: `value`
        OtherNumber,   // a number all the same: with decimals, or too big for 64 bits
        NoNumber,      // letters and the like
    };
    Kind kind = Empty;
    qint64 value = 0;
};

// Sheet 1 of the workbook being imported, read by the imports' rules.
class ImportSheet {
public:
    explicit ImportSheet(const xls::Workbook &book) : m_book(book) {}

    // The value as text (a number as its decimal text, a formula its result),
    // blanks removed at both ends; an empty cell gives "".
    QString text(int row, int col) const;
    // The same text as it stands in the cell, blanks kept.
    QString untrimmedText(int row, int col) const;
    // The number a cell holds (a formula's numeric result included); none for
    // a text, a boolean, an error or an empty cell.
    std::optional<double> number(int row, int col) const;
    // The text read as a decimal whole number, and what it is when it is not one.
    WholeReading whole(int row, int col) const;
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

}   // namespace importframe
