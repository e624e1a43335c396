#pragma once

#include <QString>
#include <QtGlobal>

namespace db {

// Which file a path names at this moment. On POSIX systems its device and
// inode, so that a file put in place of another under the same name (a copy
// restored over the database the program has open) is told apart from it;
// elsewhere only whether it exists (Windows does not let another program
// replace a file that is open).
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;

    static FileIdentity of(const QString &path);
    bool operator==(const FileIdentity &) const = default;
};

}   // namespace db
