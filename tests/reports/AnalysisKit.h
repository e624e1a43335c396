#pragma once

// What the analysis tests share: one run of an analysis with a fixed clock and
// a cancel pressed at a chosen poll of the flag, its workbook filled from the
// template and saved as the reports window saves it, the saved books read back
// by xlrd and Apache POI, and the cells a case expects, each tagged with the
// poll before which the analysis writes it.

#include "reports/logic/AnalysisRun.h"
#include "tests/support/XlsReaders.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <climits>
#include <vector>

namespace analysistest {

struct Drive {
    QDateTime now;
    qint32 installation = 1;
    int cancelAtPoll = INT_MAX;   // the first poll that sees the flag set
    // Filled by the run:
    QStringList texts;   // progress texts, in order
    int polls = 0;       // polls of the cancel flag
};

using Analysis = void (*)(xls::Workbook &, const analyses::AnalysisRun &);

// Opens the template with sheet 1 active, runs the analysis, makes sheet 1
// active again and saves to `file`.
void runToFile(db::Connection &connection, Analysis analysis, const char *templateFile, Drive &drive,
               const QString &file);

// One run of a table of cases: its file's name and the poll that sees the cancel.
struct Case {
    const char *name;
    int cancelAtPoll;
};

// Runs the analysis once per case, the clock at `now`, into `dir`; the drives
// of the runs are left in `drives`. Returns the saved files.
QStringList runCases(db::Connection &connection, Analysis analysis, const char *templateFile, const QDateTime &now,
                     const std::vector<Case> &cases, std::vector<Drive> &drives, const QTemporaryDir &dir);

// A cell as the readers give it; row and column counted from 1.
struct Expected {
    int sheet = 2;
    int row = 0;
    int col = 0;
    QString text;          // "" for an empty text
    bool number = false;   // a number rather than a text
    int poll = 0;          // written before this poll of the flag; 0: always
};

struct Books {
    QList<xlsreaders::Workbook> xlrd;
    QList<xlsreaders::Workbook> poi;
};
// Both readers on every file (one JVM for all); fails the test when one refuses a file.
Books readAll(const QStringList &files);

// Every expected cell is there when its poll comes before `cancelAtPoll`, else
// the template's blank cell is left.
void expectCells(const xlsreaders::Workbook &book, const std::vector<Expected> &cells, int cancelAtPoll,
                 const QString &label);

// Reads the cases' files with both readers and checks `cells` in each.
Books expectCases(const QStringList &files, const std::vector<Case> &cases, const std::vector<Expected> &cells);

// A number cell's text, as the readers give whole numbers.
inline QString n(qint64 value)
{
    return QString::number(value);
}

}   // namespace analysistest
