#pragma once

// A text coming into an edit as the user brings it without typing: pasted from
// the clipboard with Ctrl+V, or dropped from another program.

#include <QString>

class QLineEdit;

namespace testsupport {

// Puts `text` on the clipboard and presses Ctrl+V in `edit`.
void pasteInto(QLineEdit *edit, const QString &text);
// Drags `text` over `edit` and drops it at the end of the edit's text.
void dropOn(QLineEdit *edit, const QString &text);

}   // namespace testsupport
