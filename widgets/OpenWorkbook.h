#pragma once

#include <QString>

class QWidget;

// Opens a file through the shell layer as shellOpenFile does ("EXCEL.EXE"
// stands for the site's spreadsheet program) and, when that program was
// started, watches it for a few seconds: one that ends at once with an error
// (a build that cannot show windows, a missing display) would otherwise leave
// the user waiting for a workbook that never appears, so it is reported with
// the workbook's path. The watch ends with `window`; without one there is none.
int openWithSpreadsheet(QWidget *window, const QString &AFileName, const QString &AParams, const QString &ADefaultDir,
                        const QString &spreadsheetProgram, int watchMs = 5000);
