/*
 * Opens a file through the shell layer, or starts the spreadsheet program of the settings when the
 * name given is "EXCEL.EXE" in any case. startSpreadsheet turns the configured program into a
 * program and its arguments, and falls back to xdg-open when the setting is blank. shellOpenFile
 * chooses between the two paths and hands back results above 32 unchanged. For a known failure it
 * throws with shellOpenErrorText's message.
 */
#include "logic/ShellOpenFile.h"

#include "shell/ShellOpen.h"

#include <QFileInfo>
#include <QLocale>
#include <stdexcept>

namespace {

// The spreadsheet program of the settings: a program file (its path may hold
// blanks) or a command line whose first word is the program.
int startSpreadsheet(const QString &spreadsheetProgram, const QString &quotedFile, const QString &dir, qint64 *pid)
{
    // A setting of only blanks counts as empty, and the trimmed text is what gets run.
    const QString command =
        spreadsheetProgram.trimmed().isEmpty() ? QStringLiteral("xdg-open") : spreadsheetProgram.trimmed();
    // An existing file is taken whole, so a path such as "/opt/my calc/calc" is not split at its
    // blank; anything else is split into words, and the first word is the program.
    QStringList words = QFileInfo(command).isFile() ? QStringList{command} : shell::splitCommandLine(command);
    const QString program = words.takeFirst();
    // The quoted file name is split the same way as the command, so the double quotes added by
    // shellOpenFile keep a path with blanks as a single argument after the configured arguments.
    return shell::startProgram(program, words + shell::splitCommandLine(quotedFile), dir, pid);
}

}   // namespace

QString shellOpenErrorText(int result)
{
    // Results not listed here give an empty text, and shellOpenFile then returns them instead of
    // throwing.
    switch (result) {
    case shell::OutOfResources: return QStringLiteral("Recursos do sistema operativo superados");
    case shell::FileNotFound: return QStringLiteral("Ficheiro não existe");
    case shell::PathNotFound: return QStringLiteral("O caminho não existe.");
    case shell::AccessDenied: return QStringLiteral("O sistema operativo não deixa aceder ao ficheiro");
    case shell::OutOfMemory: return QStringLiteral("Falha! Não existe memória para completar a operação");
    case shell::BadFormat: return QStringLiteral("O ficheiro .EXE é inválido (non-Win32 .EXE or error ");
    case shell::SharingViolation: return QStringLiteral("Violação de \"sharing\"");
    case shell::AssociationIncomplete:
        return QStringLiteral("A associação entre o ficheiro e a aplicação está incompleta ou é inválida");
    case shell::DdeTimeout: return QStringLiteral("A transação DDE deu tempo excedido");
    case shell::DdeFailed: return QStringLiteral("Transação DDE falhou.");
    case shell::DdeBusy:
        return QStringLiteral("A transação DDE não pode ser completada pois está outra a ser processada");
    case shell::NoAssociation:
        return QStringLiteral("Não existe nenhuma aplicação/associação para abrir o ficheiro com a extensão dada");
    case shell::LibraryNotFound: return QStringLiteral("A dynamic-link library não foi encontrada");
    default: return {};
    }
}

int shellOpenFile(const QString &AFileName, const QString &AParams, const QString &ADefaultDir,
                  const QString &spreadsheetProgram, qint64 *spreadsheetPid)
{
    // Upper-casing by the locale makes "excel.exe" and "Excel.Exe" take the spreadsheet path too.
    const bool spreadsheet = QLocale().toUpper(AFileName) == QStringLiteral("EXCEL.EXE");
    // For AParams `/tmp/a b.xlsx` the spreadsheet receives `"/tmp/a b.xlsx"`, which is one word
    // when split.
    const int result = spreadsheet ? startSpreadsheet(spreadsheetProgram, QLatin1Char('"') + AParams + QLatin1Char('"'),
                                                      ADefaultDir, spreadsheetPid)
                                   : shell::open(AFileName, AParams, ADefaultDir);
    // Results above 32 count as success and are returned as they are.
    if (result > 32)
        return result;
    // Only results with a known text raise; any other result of 32 or less is returned for the
    // caller to judge.
    const QString text = shellOpenErrorText(result);
    if (!text.isEmpty())
        throw std::runtime_error(text.toStdString());
    return result;
}
