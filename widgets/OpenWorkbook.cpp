/*
 * Opens a workbook through shellOpenFile and, when a process id comes back and a window is given,
 * has the shell layer watch that process for watchMs milliseconds. An early error exit is reported
 * against the window, naming the program and AParams as the workbook. The shell call's result is
 * returned as it came.
 */
#include "widgets/OpenWorkbook.h"

#include "logic/ShellOpenFile.h"
#include "shell/ShellOpen.h"
#include "widgets/ErrorReport.h"

#include <QPointer>
#include <QWidget>

int openWithSpreadsheet(QWidget *window, const QString &AFileName, const QString &AParams, const QString &ADefaultDir,
                        const QString &spreadsheetProgram, int watchMs)
{
    qint64 pid = 0;
    const int result = shellOpenFile(AFileName, AParams, ADefaultDir, spreadsheetProgram, &pid);
    if (pid != 0 && window)
        shell::watchEarlyFailure(
            pid, watchMs, window, [window = QPointer<QWidget>(window), spreadsheetProgram, workbook = AParams] {
                // The window is held through a QPointer, so a window closed before the program
                // fails is passed here as null rather than as a dangling pointer.
                errors::report(window,
                               QStringLiteral("O programa de folhas de cálculo (%1) terminou com erro ao abrir o "
                                              "livro %2. O livro está gravado: abra-o noutro programa, ou indique "
                                              "em Programs/Spreadsheet do ficheiro de configuração um programa "
                                              "que o mostre.")
                                   .arg(spreadsheetProgram, workbook));
            });
    return result;
}
