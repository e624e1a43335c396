#pragma once

// What the workbook tests share: a program folder of their own (the templates
// copied into its Relatorios/, so the scratch picture of one test is not
// another's), a recording stand-in for the spreadsheet program, and the user's
// part at every prompt.

#include "logic/WindowContext.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WhenProgressShows.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

namespace wbtest {

class Desk : public testsupport::ScriptedUser {
public:
    Desk();

    // A file of the program folder ("Relatorios/Foto.png", "saved.xls").
    QString file(const QString &name) const;

    // The program folder and the recording spreadsheet program, as a window's context gives them.
    ProgramFiles files;

    // The saved workbook was handed to the spreadsheet program (since the last call).
    bool opened();

private:
    QTemporaryDir m_dir;
};

// Presses the progress window's cancel button once its label shows `text`
// (checked whenever pending messages are processed).
class CancelWhen {
public:
    explicit CancelWhen(const QString &text);

private:
    testsupport::WhenProgressShows m_press;
};

// The moment encoded in a proposed name such as PREFIX + "13 12 2026 10 01 02" + ".xls",
// read with `format`; invalid when the name does not start with `prefix`.
QDateTime momentIn(const QString &name, const QString &prefix, const QString &format);

}   // namespace wbtest
