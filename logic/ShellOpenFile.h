#pragma once

#include <QString>

// Opens AFileName with AParams in ADefaultDir through the shell layer, without
// a window (openWithSpreadsheet in widgets/ adds the watch). "EXCEL.EXE", written in any
// case, stands for the spreadsheet program of the settings (`spreadsheetProgram`,
// a program or a command line; empty: the desktop's opener), and AParams is then
// wrapped in double quotes so that a path with blanks stays one argument.
// Returns the shell's result when it is above 32; the known failures raise
// std::runtime_error with their Portuguese text; any other result is returned.
// `spreadsheetPid`, when given, receives the started spreadsheet program's id.
int shellOpenFile(const QString &AFileName, const QString &AParams, const QString &ADefaultDir,
                  const QString &spreadsheetProgram, qint64 *spreadsheetPid = nullptr);

// The Portuguese text of a failed opening, empty for results that are not errors.
QString shellOpenErrorText(int result);
