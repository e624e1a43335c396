/*
 * Reports which file a path names at this moment: on Unix its device and inode from stat(),
 * elsewhere only whether it exists.
 */
#include "db/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace db {

FileIdentity FileIdentity::of(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, quint64(status.st_dev), quint64(status.st_ino)};
#else
    return {QFileInfo::exists(path), 0, 0};
#endif
}

}   // namespace db
