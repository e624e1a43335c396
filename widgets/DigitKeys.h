#pragma once

// Numeric edits of the editors: they take the digits, Backspace, Enter and
// Escape; any other character is refused with a beep. Keys without a character
// (arrows, Delete) keep their usual meaning.

class QLineEdit;

namespace digitkeys {

void restrict(QLineEdit *edit);

}   // namespace digitkeys
