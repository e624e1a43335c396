#pragma once

// The workbook imports of service mode (equipment with validity dates, route
// equipment, corrections of equipment data) share one frame: a start message, a
// file chooser, sheet 1 of the chosen workbook read row by row from a first row
// down to the first row whose column 1 is empty (or past a last row), the row
// number shown in a label before each row, and an end message. A member states
// its texts, rows, label and the work of one row.
//
// Each row's records are written as soon as the row is read (a member may
// gather them into short batches, written at its finish at the latest): rows
// done stay written whatever happens to later rows. A row body writes its row all or
// nothing (in one transaction), so a row that fails, a database error or a lost
// connection included, leaves none of its records; the error names the row.
// When the member's window closes while the import runs, the import stops
// before the next row and says so. The whole workbook is read and checked
// when it is opened, so a file that is not a readable workbook stops the import
// with a message before anything is written. Rows are counted from 1: a first
// row before it is refused with a message before the file is chosen.

#include "logic/ImportSheet.h"
#include "logic/WindowContext.h"

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace importframe {

struct ImportMember {
    QWidget *window = nullptr;   // parent of the messages and the file chooser
    QString startText;
    int firstRow = 1;
    std::function<int()> lastRow;   // read afresh before each row; empty: no last row
    QLabel *progress = nullptr;     // shows the row being read, and keeps the last one
    std::function<void(const ImportSheet &sheet, int row)> rowBody;
    // After the last row read, before the end message (also when the import
    // stops because the window went): a member that holds writes back writes them.
    std::function<void()> finish;
};

// Runs a member from its button's click, one import at a time among the long
// runs of the window's context. Errors reach the caller's guard (the
// program's report of unhandled errors); a cell's or the database's error of a
// row as "Erro na linha: N - " followed by its own text.
void run(const ImportMember &member, const WindowContext &context);

inline const char *const kEndText = "Fim da Importação...";
inline const char *const kFirstRowText = "A linha inicial %1 não existe: a primeira linha do livro é a linha 1.";
inline const char *const kWindowClosedText =
    "A importação parou antes da linha %1 porque a janela foi fechada. As linhas anteriores ficaram gravadas.";

}   // namespace importframe
