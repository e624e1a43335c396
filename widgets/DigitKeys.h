#pragma once

// Numeric edits of the editors: they take the digits, Backspace, Enter and
// Escape; any other character is refused with a beep. Keys that type no
// character (Tab, Delete, the arrows, Home and End, Ctrl shortcuts such as
// copy and paste) keep their usual meaning. A text pasted or dropped keeps
// its digits; one without any changes nothing. What the program shows (a
// stored number) is never altered.

#include <QString>
#include <initializer_list>

class QLineEdit;

namespace digitkeys {

// Call after the edit's length limit is set (textlimit): it checks what this lets in.
void restrict(QLineEdit *edit);

// A numeric edit, its label and the range of the column its number is saved to.
struct NumberColumn {
    const QLineEdit *edit;
    QString label;
    qint64 minimum;
    qint64 maximum;
};
// Why the editor cannot save: the first edit whose number its column cannot
// hold (an edit that shows a longer stored number can take more digits than
// the column); empty when every number fits.
QString rangeRefusal(std::initializer_list<NumberColumn> columns);

}   // namespace digitkeys
