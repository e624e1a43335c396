/*
 * Helpers that push a real test database into failure states, each choosing its method by backend.
 * stopWaitingForLocks either sets a PostgreSQL session timeout or reopens the SQLite connection
 * with a zero lock wait. SmallDisk owns a temporary directory for its lifetime and mounts a 2 MB
 * tmpfs on it only when running as root; fill() and free() create and delete one filler file
 * there. addFailingTrigger and dropFailingTrigger use fixed trigger names, so they are called as a
 * pair on the same table.
 */
#include "tests/db/Faults.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

void stopWaitingForLocks(testsupport::TestDatabase &database)
{
    db::Connection &c = database.connection();
    if (database.backend() == testsupport::Backend::PostgreSQL) {
        // lock_timeout without a unit is in milliseconds, so any lock wait fails after 1 ms.
        database.execute(QStringLiteral("SET lock_timeout = 1"));
        return;
    }
    db::ConnectionSettings settings = c.settings();
    settings.lockWaitMilliseconds = 0;
    c.close();
    // The zero wait is applied by reopening the connection with the changed settings.
    c.setSettings(settings);
    c.open();
}

SmallDisk::SmallDisk()
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the path is built in a writable buffer and
    // read back from it afterwards.
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/tarnelo-disk-XXXXXX";
    if (!mkdtemp(folder.data()))
        return;
    m_path = QString::fromLocal8Bit(folder);
    // A non-root run or a failed mount leaves a plain temp directory with m_mounted false; size=2m
    // keeps fill() short.
    m_mounted = geteuid() == 0 && mount("tmpfs", folder.constData(), "tmpfs", 0, "size=2m") == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
    QDir(m_path).removeRecursively();
}

void SmallDisk::giveToPostgres()
{
    const passwd *postgres = getpwnam("postgres");
    ASSERT_NE(postgres, nullptr);
    ASSERT_EQ(chown(m_path.toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid), 0);
}

void SmallDisk::fill()
{
    QFile filler(m_path + QStringLiteral("/filler"));
    // Append mode means a second fill() continues the file instead of truncating it and freeing
    // space.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
    const QByteArray block(4096, 'x');
    // Flushing each block makes a full disk show up here as a failed write instead of waiting in
    // Qt's buffer.
    while (filler.write(block) == block.size() && filler.flush()) {}
    // Bytes smaller than a block may remain; take them one by one.
    while (filler.write("x", 1) == 1 && filler.flush()) {}
}

void SmallDisk::free()
{
    QFile::remove(m_path + QStringLiteral("/filler"));
}

void addFailingTrigger(testsupport::TestDatabase &database, const QString &table)
{
    if (database.backend() == testsupport::Backend::SQLite) {
        // An SQLite trigger has one event, so two triggers are made, FalhaINSERT and FalhaUPDATE,
        // which dropFailingTrigger removes by these names.
        for (const char *event : {"INSERT", "UPDATE"})
            database.execute(QStringLiteral("CREATE TRIGGER Falha%1 BEFORE %1 ON %2 BEGIN "
                                            "SELECT RAISE(ABORT, 'falha injectada'); END")
                                 .arg(QLatin1String(event), table));
        return;
    }
    // The trigger function must exist before the trigger that calls it; one row-level trigger then
    // covers both events.
    database.execute(QStringLiteral("CREATE FUNCTION falha() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'falha injectada'; END $$ LANGUAGE plpgsql"));
    database.execute(
        QStringLiteral("CREATE TRIGGER falha BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION falha()")
            .arg(table));
}

void dropFailingTrigger(testsupport::TestDatabase &database, const QString &table)
{
    if (database.backend() == testsupport::Backend::SQLite) {
        database.execute(QStringLiteral("DROP TRIGGER FalhaINSERT"));
        database.execute(QStringLiteral("DROP TRIGGER FalhaUPDATE"));
        return;
    }
    // PostgreSQL trigger names belong to a table, so the table must be named here.
    database.execute(QStringLiteral("DROP TRIGGER falha ON %1").arg(table));
}
