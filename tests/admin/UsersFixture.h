#pragma once

// The users screen opened on the test database (group 1 "Grupo Quelvorn" with
// installations 1 and 2), its users written through the data layer, and the
// user's part at the editor and the message boxes.

#include "admin/ParUtilizadores.h"
#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"

#include <QPointer>
#include <functional>
#include <vector>

class TFParUtilizadoresEditar;

namespace userstest {

// A link of a user to a group (group mode) or an installation, with his state there.
struct Link {
    bool group = false;
    qint32 scope = 1;
    int state = 1;
};

// The user's row as stored.
struct Stored {
    QString name;
    QString password;   // the stored value: a hash
    QString email;
    QDateTime lastEntry;
};

// A user with a password (hashed as the program hashes it) and his links;
// his last entry is 04.03.2025 09:30.
qint32 addUser(db::Connection &connection, const QString &name, const QString &password, const std::vector<Link> &links,
               const QString &email = {});

class UsersTest : public testsupport::DatabaseTest, protected testsupport::ScriptedUser {
protected:
    void SetUp() override;
    void TearDown() override;

    // The context of a workstation in `groupMode` (group 1, else installation 1)
    // whose logged-in user is `userId`.
    static WindowContext contextFor(db::Connection &connection, bool groupMode, bool administrator, qint32 userId);
    TFParUtilizadores &open(const WindowContext &context);

    // The list's names and ids, in its order.
    static QStringList names(const TFParUtilizadores &window);
    static QList<qint64> ids(const TFParUtilizadores &window);

    Stored stored(qint32 id);
    qint64 users();
    // The state of `id` in the link table of the mode for the scope (-1: no link).
    int state(qint32 id, bool group, qint32 scope);
    qint64 links(qint32 id);

    // Makes the next write of `table` (INSERT or DELETE) fail as the database refusing it would.
    void failNext(const char *operation, const QString &table);

    // How the user fills the editor (default: cancels) and what it showed.
    std::function<int(TFParUtilizadoresEditar &)> editor;
    int editorRuns = 0;
    QPointer<TFParUtilizadores> window;
};

// Fills the editor and presses "Gravar"; its answer.
int save(TFParUtilizadoresEditar &editor, const QString &name, const QString &password, const QString &email,
         int state = -1);

}   // namespace userstest
