#pragma once

// How many lines a text takes when a spreadsheet program wraps it in a cell:
// words stay whole where they fit on a line, a word longer than a line is
// broken. Widths are those of DejaVu Sans, the font LibreOffice prints Arial
// with where Arial is missing and the wider of the two, so that a count made
// here is never short on either; a character outside its tables counts as wide
// as an em.

#include <QString>
#include <QStringView>

namespace textlines {

// The width of `text` in ems of its font.
double ems(QStringView text, bool bold);
// The width of the digit 0, the unit of column widths, in ems.
double digitEms(bool bold);
// The lines `text` takes in lines `lineEms` ems wide; line breaks in the text
// start new lines. An empty text takes one line.
int lines(const QString &text, double lineEms, bool bold);

}   // namespace textlines
