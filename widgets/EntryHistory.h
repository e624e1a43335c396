#pragma once

class QLineEdit;

// The filter edits offer the texts they held at earlier refreshes: each edit
// gets a completer, and remember() adds its current text (once) to it.
namespace entryhistory {

void attach(QLineEdit *edit);
void remember(QLineEdit *edit);

}   // namespace entryhistory
