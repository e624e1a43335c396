#pragma once

// Starting other programs and opening documents with the desktop's programs,
// without waiting for them. Results follow the convention of the Windows shell
// that the system's callers keep: a value above 32 is success, 32 or less says
// why nothing was started.

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace shell {

enum Result : int {
    OutOfResources = 0,
    FileNotFound = 2,        // no such program or document
    PathNotFound = 3,        // its folder, or the working folder, does not exist
    AccessDenied = 5,        // not allowed to run or open it
    OutOfMemory = 8,         // also an argument list too long to pass
    BadFormat = 11,          // marked executable but not a program
    SharingViolation = 26,   // the program file is open for writing
    AssociationIncomplete = 27,
    DdeTimeout = 28,
    DdeFailed = 29,
    DdeBusy = 30,
    NoAssociation = 31,   // no desktop program for this kind of document
    LibraryNotFound = 32,
    Started = 42,   // any value above 32 means success
};

// Starts `program` (a path, or a name looked up in PATH) with `arguments`, in
// `workingDir` (empty: the current folder), in a session of its own. `pid`,
// when given, receives the started program's process id (for `childState`).
int startProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                 qint64 *pid = nullptr);

// What became of a program started here: still running, ended with status 0,
// or ended with another status or by a signal. Asking about an ended program
// forgets it.
enum class ChildState { Running, Succeeded, Failed };
ChildState childState(qint64 pid);

// Watches the program `pid` started here for its first `windowMs`, polling on
// the event loop (the user interface goes on): when it ends with a failure
// within that time `onFailure` is called, once. The watch is a timer child of
// `context` named "vigiaPrograma", gone when the time has passed, the
// program has ended or `context` is destroyed.
void watchEarlyFailure(qint64 pid, int windowMs, QObject *context, std::function<void()> onFailure);

// The program that shows a workbook on this desktop: LibreOffice when its build
// can show windows, otherwise the desktop's opener (xdg-open); a LibreOffice
// built without windows (libreoffice-calc-nogui) only when nothing else is
// there; empty when there is nothing at all.
QString preferredSpreadsheet();

// Opens `document` (a file or a folder) with the desktop's opener, xdg-open.
int openDocument(const QString &document, const QString &workingDir);

// The shell's "open" verb: a program file is started with `parameters` split
// as a command line (double quotes keep blanks inside one argument); any other
// file is opened with the desktop's opener and `parameters` are not used.
int open(const QString &file, const QString &parameters, const QString &workingDir);

// The arguments of a command line: blanks separate them, double quotes group
// blanks into one argument and are dropped, three double quotes stand for one.
QStringList splitCommandLine(const QString &line);

}   // namespace shell
