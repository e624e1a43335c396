#pragma once

// The reports window on a real database: the templates beside the test
// program, a recording spreadsheet program, a chooser the test can turn, and
// the rows of the inspection set-up the listings read.

#include "tests/support/RouteRows.h"
#include "tests/support/XlsReaders.h"

#include "logic/WindowContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

class QToolButton;
class TFGestaoRelatorios;
namespace Ui {
class GestaoRelatorios;
}

namespace reportstest {

// A workbook as xlrd and POI read it, after checking that both read it alike.
struct Read {
    xlsreaders::Workbook xlrd;
    xlsreaders::Workbook poi;
    const xlsreaders::Sheet &sheet() const { return xlrd.sheets.at(0); }
};
// Fails the test (and returns an empty read) when a reader refuses the file
// or the two disagree.
Read readBoth(const QString &path);

// The texts of one row, columns 1..lastCol (counted from 1, as the workbooks count).
QStringList rowTexts(const xlsreaders::Sheet &sheet, int row, int lastCol);

class ReportsTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;

    // A new window as the menu opens it: installation 1 chosen, named "Centro Comercial Sol".
    std::unique_ptr<TFGestaoRelatorios> window(bool groupMode = false);

    // Clicks a listing's button in a new window, the save dialog answering
    // `chosen` and the run cancelled when the progress window shows `cancelAt`
    // (whether it did goes to `cancelled`); checks that no message came and
    // that the saved file was opened, and reads it.
    using Button = QToolButton *Ui::GestaoRelatorios::*;
    Read runListing(Button button, const QString &cancelAt = {}, bool *cancelled = nullptr);

    QString opened() const;   // where the recording spreadsheet program notes its call
    // The recorded call's argument (waiting for the program to have run).
    QString openedFile() const;
    // The spreadsheet program was started (not waiting: for runs that must not start it).
    bool programStarted() const { return QFile::exists(opened()); }

    QTemporaryDir dir;
    ProgramFiles files;
    QString chosen;                                                    // the save dialog's answer
    Installation chooser{1, QStringLiteral("Centro Comercial Sol")};   // what the chooser shows now
};

}   // namespace reportstest
