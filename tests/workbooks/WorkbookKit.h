#pragma once

// What the workbook tests share: a program folder of their own (the templates
// copied into its Relatorios/, so the scratch picture of one test is not
// another's), a main window whose spreadsheet program is a recording stand-in,
// and the user's part at every prompt.

#include "app/Main.h"
#include "app/Modal.h"
#include "app/Settings.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <vector>

namespace wbtest {

class Desk {
public:
    Desk();
    ~Desk();

    // A file of the program folder ("Relatorios/Foto.png", "saved.xls").
    QString file(const QString &name) const;

    // What the user answers.
    QString saveAs;       // the save dialog; "" cancels
    QString importFile;   // the file chooser of the imports; "" cancels

    // What the user saw.
    QStringList messages;        // information boxes, in order, as plain text
    QStringList proposedNames;   // names the save dialog proposed
    int fileChoosers = 0;

    // The saved workbook was handed to the spreadsheet program (since the last call).
    bool opened();

    std::unique_ptr<TFMain> main;

private:
    QVariant play(const modal::Prompt &prompt);

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
};

// Presses the progress window's cancel button once its label shows `text`
// (checked whenever pending messages are processed).
class CancelWhen {
public:
    explicit CancelWhen(const QString &text);

private:
    QTimer m_timer;
};

// The moment encoded in a proposed name such as PREFIX + "13 12 2026 10 01 02" + ".xls",
// read with `format`; invalid when the name does not start with `prefix`.
QDateTime momentIn(const QString &name, const QString &prefix, const QString &format);

}   // namespace wbtest
