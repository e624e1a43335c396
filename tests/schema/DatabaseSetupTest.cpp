/*
 * Tests setup::ensureEmbeddedDatabase and setup::readSampleData in a temporary program folder. The
 * embedded database is created once, either from the sample-data description or from the
 * administrator that the callback names when there is no description. Another driver gets none.
 * Malformed descriptions throw. The fixture reads group 1's users back through a new connection
 * built from the same settings.
 */
#include "logic/DatabaseSetup.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "logic/SchemaDescription.h"
#include "logic/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    QString programDir() const { return m_dir.path(); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Write-only opening replaces any earlier description text.
    void writeSampleData(const QByteArray &text)
    {
        QFile f(path(setup::kSampleDataFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // (name, state, password hash) of every user in group 1.
    std::vector<std::tuple<QString, int, QString>> users(const Settings &settings)
    {
        db::Connection connection;
        connection.setSchema(&tarneloSchema());
        connection.setSettings(connectionSettings(settings));
        connection.open();
        db::Query q(&connection);
        q.addSql(QStringLiteral("Select * from Utilizadores, UtilizGrp Where IdRegUtiliz = ApUtiliz AND ApGrp = 1 "
                                "Order By IdRegUtiliz"));
        q.open();
        std::vector<std::tuple<QString, int, QString>> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.emplace_back(q.value(r, QStringLiteral("NomeUtilizador")).toString(),
                             q.value(r, QStringLiteral("Estado")).toInt(),
                             q.value(r, QStringLiteral("Password")).toString());
        return out;
    }

private:
    QTemporaryDir m_dir;
};

// A callback that fails the test if it is ever called, and declines with an empty optional.
setup::AskAdministrator never()
{
    return [] {
        ADD_FAILURE() << "the administrator was asked for";
        return std::optional<setup::SampleUser>();
    };
}

TEST_F(EmbeddedDatabaseTest, CreatedOnceFromTheSampleDataDescription)
{
    const QString source = QStringLiteral(TARNELO_SAMPLE_DATA);
    ASSERT_TRUE(QFile::copy(source, path(setup::kSampleDataFile))) << source.toStdString();
    Settings settings(path("tarnelo.ini"), programDir());

    EXPECT_TRUE(setup::ensureEmbeddedDatabase(settings, never()));
    EXPECT_TRUE(QFile::exists(path("TarneloV5.db")));
    const auto made = users(settings);
    const std::optional<setup::SampleData> sample = setup::readSampleData(path(setup::kSampleDataFile));
    ASSERT_TRUE(sample);
    ASSERT_EQ(made.size(), sample->users.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(std::get<0>(made[i]), sample->users[i].name);
        EXPECT_EQ(std::get<1>(made[i]), sample->users[i].state);
        // The stored hash is checked against the description's password in lower case.
        EXPECT_TRUE(passwordhash::verify(std::get<2>(made[i]), sample->users[i].password.toLower()));
    }
    // A second call finds the database and returns false without asking for an administrator.
    EXPECT_FALSE(setup::ensureEmbeddedDatabase(settings, never())) << "an existing database is left alone";
}

TEST_F(EmbeddedDatabaseTest, WithoutADescriptionThePersonNamesTheAdministrator)
{
    Settings settings(path("tarnelo.ini"), programDir());
    // When the callback declines, the call throws, and the next check requires that no database
    // file is left.
    EXPECT_THROW(setup::ensureEmbeddedDatabase(settings, [] { return std::optional<setup::SampleUser>(); }),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(path("TarneloV5.db"))) << "a declined creation leaves no file";

    EXPECT_TRUE(setup::ensureEmbeddedDatabase(settings, [] {
        return std::optional<setup::SampleUser>({QStringLiteral("Chefe"), QStringLiteral("Abcd1"), 1, QString()});
    }));
    const auto made = users(settings);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::get<0>(made[0]), QStringLiteral("Chefe"));
    // The administrator is read back with state 2, and its hash is checked against the given
    // password in upper case.
    EXPECT_EQ(std::get<1>(made[0]), 2);
    EXPECT_TRUE(passwordhash::verify(std::get<2>(made[0]), QStringLiteral("ABCD1")));
}

TEST_F(EmbeddedDatabaseTest, OnlyTheEmbeddedDatabaseIsCreated)
{
    Settings settings(path("tarnelo.ini"), programDir());
    settings.setDriver(db::Driver::PostgreSQL);
    // With the PostgreSQL driver nothing is created and the callback is never asked.
    EXPECT_FALSE(setup::ensureEmbeddedDatabase(settings, never()));
}

TEST_F(EmbeddedDatabaseTest, MalformedDescriptionsAreRefused)
{
    // Each text is an array section of one user and must be refused with a throw.
    const char *const broken[] = {
        "[Utilizadores]\nsize=1\n1\\Nome=Ana\n1\\Password=abc\n1\\Estado=1\n",    // too short
        "[Utilizadores]\nsize=1\n1\\Nome=Ana\n1\\Password=abcd\n1\\Estado=3\n",   // no such state
        "[Utilizadores]\nsize=1\n1\\Password=abcd\n1\\Estado=1\n",                // no name
    };
    for (const char *text : broken) {
        writeSampleData(text);
        EXPECT_THROW(setup::readSampleData(path(setup::kSampleDataFile)), std::runtime_error) << text;
    }
    // A missing file gives an empty optional rather than a throw.
    EXPECT_FALSE(setup::readSampleData(path("absent.ini")));
}

}   // namespace
