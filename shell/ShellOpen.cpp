/*
 * Starts external programs with posix_spawn and reports the outcome as Windows-shell-style result
 * codes. `startProgram` checks the working folder, resolves the program as execvp would, and
 * spawns it in its own session without waiting. It records each pid in a process-wide list. Every
 * later `startProgram` or `childState` call reaps ended children with a non-blocking waitpid and
 * keeps their outcome until `childState` reads it once. `watchEarlyFailure` polls that outcome on
 * a timer, and `openDocument` and `open` send documents to xdg-open through `startProgram`.
 */
#include "shell/ShellOpen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace shell {

namespace {

// Started programs are not waited for; each one that has ended is collected at
// the next start, so that ended programs do not linger as zombies. What became
// of them is kept until asked for (childState).
std::vector<pid_t> &startedChildren()
{
    static std::vector<pid_t> children;
    return children;
}

std::map<pid_t, ChildState> &endedChildren()
{
    static std::map<pid_t, ChildState> ended;
    return ended;
}

// True when `pid` has ended (or is no child of ours); records how it ended.
bool collect(pid_t pid)
{
    int status = 0;
    // With WNOHANG a running child gives 0. A pid that is not our child gives -1, which counts as
    // ended.
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == 0)
        return false;
    // Only a normal exit with status 0 is Succeeded. A signal, a non-zero status or a waitpid
    // error (got != pid) all record Failed.
    const bool succeeded = got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    endedChildren()[pid] = succeeded ? ChildState::Succeeded : ChildState::Failed;
    return true;
}

void collectEndedChildren()
{
    // `collect` records each ended child's outcome as a side effect, and erase_if drops that pid
    // from the started list.
    std::erase_if(startedChildren(), collect);
}

int resultOfErrno(int error)
{
    // Maps the error number returned by posix_spawn to a shell result. Any error not listed
    // becomes OutOfResources (0).
    switch (error) {
    case ENOENT: return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return AccessDenied;
    case ENOMEM:
    case E2BIG: return OutOfMemory;
    case ENOEXEC:
    case ELIBBAD: return BadFormat;
    case ETXTBSY: return SharingViolation;
    case ELIBACC: return LibraryNotFound;
    default: return OutOfResources;
    }
}

QString absoluteIn(const QString &path, const QString &workingDir)
{
    const QDir base = workingDir.isEmpty() ? QDir::current() : QDir(workingDir);
    // cleanPath collapses "." and ".." parts, so "a/../b.xls" in workingDir becomes
    // workingDir/b.xls.
    return QDir::cleanPath(base.absoluteFilePath(path));
}

struct Located {
    QString path;
    int result = Started;
};

// A name without a folder is looked up in PATH as execvp does: the first
// executable file wins; a file found but not executable means no permission.
Located locateProgram(const QString &program, const QString &workingDir)
{
    if (program.isEmpty())
        return {{}, FileNotFound};
    // A name containing a slash is resolved against workingDir and only its existence is checked
    // here. Permission problems surface later as posix_spawn errors, such as EACCES becoming
    // AccessDenied.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(absoluteIn(program, workingDir));
        if (!file.exists())
            return {{}, file.dir().exists() ? FileNotFound : PathNotFound};
        return {file.filePath(), Started};
    }
    bool foundButNotExecutable = false;
    const QString path = qEnvironmentVariable("PATH");
    for (QString dir : path.split(QLatin1Char(':'))) {
        // An empty PATH entry, as in "a::b", means the current folder.
        if (dir.isEmpty())
            dir = QStringLiteral(".");
        // The empty working folder makes relative PATH entries resolve against the process's
        // current folder, not against workingDir.
        const QFileInfo file(absoluteIn(dir + QLatin1Char('/') + program, QString()));
        if (!file.isFile())
            continue;
        if (file.isExecutable())
            return {file.filePath(), Started};
        foundButNotExecutable = true;
    }
    return {{}, foundButNotExecutable ? AccessDenied : FileNotFound};
}

int spawn(const QString &path, const QStringList &arguments, const QString &workingDir, qint64 *startedPid)
{
    // `texts` owns the bytes that argv points into, so it must stay unchanged until posix_spawn
    // returns. argv[0] is the resolved path.
    std::vector<QByteArray> texts;
    texts.push_back(QFile::encodeName(path));
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dir = QFile::encodeName(workingDir);
    // The child changes into workingDir before the program runs; an empty value keeps our folder.
    if (!workingDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    // The program gets a session of its own (it outlives us and ignores our
    // terminal) and the default signal handling, whatever ours is.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn returns its error number directly rather than through errno.
    const int error = posix_spawn(&pid, texts.front().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return resultOfErrno(error);
    startedChildren().push_back(pid);
    // Clears any stale outcome left under a reused pid, so `childState` does not report the old
    // program's end for the new one.
    endedChildren().erase(pid);   // a number used again
    if (startedPid)
        *startedPid = pid;
    return Started;
}

bool workingDirMissing(const QString &workingDir)
{
    // An empty working folder means the current one, so it is never missing.
    return !workingDir.isEmpty() && !QFileInfo(workingDir).isDir();
}

}   // namespace

int startProgram(const QString &program, const QStringList &arguments, const QString &workingDir, qint64 *pid)
{
    collectEndedChildren();
    if (workingDirMissing(workingDir))
        return PathNotFound;
    const Located found = locateProgram(program, workingDir);
    if (found.result != Started)
        return found.result;
    return spawn(found.path, arguments, workingDir, pid);
}

ChildState childState(qint64 pid)
{
    collectEndedChildren();
    const auto ended = endedChildren().find(pid_t(pid));
    if (ended == endedChildren().end())
        return ChildState::Running;
    const ChildState state = ended->second;
    endedChildren().erase(ended);
    return state;
}

void watchEarlyFailure(qint64 pid, int windowMs, QObject *context, std::function<void()> onFailure)
{
    constexpr int kPollMs = 100;
    auto *timer = new QTimer(context);
    timer->setObjectName(QStringLiteral("vigiaPrograma"));
    // The clock lives on the heap so that each timeout's lambda can share it. It is deleted when
    // the timer is destroyed, whether by deleteLater or by the destruction of `context`.
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QObject::destroyed, [clock] { delete clock; });
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const ChildState state = childState(pid);
        // With windowMs 3000 the timer checks every 100 ms. It stops at the first ended state or
        // after 3 s, and only Failed calls `onFailure`. Because `childState` forgets an ended
        // program once asked, another caller asking first leaves this watch seeing Running until
        // the window ends.
        if (state == ChildState::Running && clock->elapsed() < windowMs)
            return;
        timer->stop();
        // deleteLater is used because the timer's own timeout slot is still running.
        timer->deleteLater();
        if (state == ChildState::Failed)
            onFailure();
    });
    timer->start(kPollMs);
}

QString preferredSpreadsheet()
{
    QString withoutWindows;
    for (const char *name : {"localc", "libreoffice", "soffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (found.isEmpty())
            continue;
        // LibreOffice shows windows through one of its VCL plug-ins beside the
        // program; the build without windows has none.
        const QDir program = QFileInfo(QFileInfo(found).canonicalFilePath()).dir();
        if (!program.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty())
            return found;
        withoutWindows = found;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return opener.isEmpty() ? withoutWindows : opener;
}

int openDocument(const QString &document, const QString &workingDir)
{
    if (workingDirMissing(workingDir))
        return PathNotFound;
    const QFileInfo file(absoluteIn(document, workingDir));
    if (!file.exists())
        return file.dir().exists() ? FileNotFound : PathNotFound;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return NoAssociation;
    // Success means xdg-open was started, not that the document was shown.
    return startProgram(opener, {file.filePath()}, workingDir);
}

int open(const QString &file, const QString &parameters, const QString &workingDir)
{
    if (workingDirMissing(workingDir))
        return PathNotFound;
    const QFileInfo named(absoluteIn(file, workingDir));
    // Folders and non-executable files are documents. A name that does not exist under workingDir
    // is treated as a program, so a bare name is then looked up in PATH.
    const bool document = named.exists() && !(named.isFile() && named.isExecutable());
    if (document)
        return openDocument(named.filePath(), workingDir);
    // `file` is passed as given rather than resolved, which keeps the PATH lookup for names
    // without a slash.
    return startProgram(file, splitCommandLine(parameters), workingDir);
}

QStringList splitCommandLine(const QString &line)
{
    return QProcess::splitCommand(line);
}

}   // namespace shell
