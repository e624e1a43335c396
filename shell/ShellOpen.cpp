#include "shell/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace shell {

namespace {

// Started programs are not waited for; each one that has ended is collected at
// the next start, so that ended programs do not linger as zombies.
std::vector<pid_t> &startedChildren()
{
    static std::vector<pid_t> children;
    return children;
}

void collectEndedChildren()
{
    auto &children = startedChildren();
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int resultOfErrno(int error)
{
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
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(absoluteIn(program, workingDir));
        if (!file.exists())
            return {{}, file.dir().exists() ? FileNotFound : PathNotFound};
        return {file.filePath(), Started};
    }
    bool foundButNotExecutable = false;
    const QString path = qEnvironmentVariable("PATH");
    for (QString dir : path.split(QLatin1Char(':'))) {
        if (dir.isEmpty())
            dir = QStringLiteral(".");
        const QFileInfo file(absoluteIn(dir + QLatin1Char('/') + program, QString()));
        if (!file.isFile())
            continue;
        if (file.isExecutable())
            return {file.filePath(), Started};
        foundButNotExecutable = true;
    }
    return {{}, foundButNotExecutable ? AccessDenied : FileNotFound};
}

int spawn(const QString &path, const QStringList &arguments, const QString &workingDir)
{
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
    const int error = posix_spawn(&pid, texts.front().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return resultOfErrno(error);
    startedChildren().push_back(pid);
    return Started;
}

bool workingDirMissing(const QString &workingDir)
{
    return !workingDir.isEmpty() && !QFileInfo(workingDir).isDir();
}

}   // namespace

int startProgram(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    collectEndedChildren();
    if (workingDirMissing(workingDir))
        return PathNotFound;
    const Located found = locateProgram(program, workingDir);
    if (found.result != Started)
        return found.result;
    return spawn(found.path, arguments, workingDir);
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
    return startProgram(opener, {file.filePath()}, workingDir);
}

int open(const QString &file, const QString &parameters, const QString &workingDir)
{
    if (workingDirMissing(workingDir))
        return PathNotFound;
    const QFileInfo named(absoluteIn(file, workingDir));
    const bool document = named.exists() && !(named.isFile() && named.isExecutable());
    if (document)
        return openDocument(named.filePath(), workingDir);
    return startProgram(file, splitCommandLine(parameters), workingDir);
}

QStringList splitCommandLine(const QString &line)
{
    return QProcess::splitCommand(line);
}

}   // namespace shell
