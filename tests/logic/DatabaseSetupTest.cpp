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

    void writeSampleData(const QByteArray &text, const char *name = setup::kSampleDataFile)
    {
        QFile f(path(name));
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

setup::Questions never()
{
    return {[](const QString &) {
                ADD_FAILURE() << "the administrator was asked for";
                return std::optional<setup::SampleUser>();
            },
            [](const QString &) {
                ADD_FAILURE() << "the creation was asked for";
                return false;
            }};
}

setup::Questions administrator(const setup::AskAdministrator &ask)
{
    return {ask, never().createMissing};
}

// The users of the sample that the repository publishes.
std::vector<setup::SampleUser> publishedUsers()
{
    const std::optional<setup::SampleData> sample = setup::readSampleData(QStringLiteral(TARNELO_SAMPLE_DATA));
    return sample ? sample->users : std::vector<setup::SampleUser>();
}

TEST_F(EmbeddedDatabaseTest, CreatedOnceFromTheSampleDataDescription)
{
    const QString source = QStringLiteral(TARNELO_SAMPLE_DATA);
    ASSERT_TRUE(QFile::copy(source, path(setup::kSampleDataFile))) << source.toStdString();
    Settings settings(path("tarnelo.ini"), programDir());

    EXPECT_TRUE(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, never()));
    EXPECT_TRUE(QFile::exists(path("TarneloV5.db")));
    const auto made = users(settings);
    const std::optional<setup::SampleData> sample = setup::readSampleData(path(setup::kSampleDataFile));
    ASSERT_TRUE(sample);
    ASSERT_EQ(made.size(), sample->users.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(std::get<0>(made[i]), sample->users[i].name);
        EXPECT_EQ(std::get<1>(made[i]), sample->users[i].state);
        EXPECT_TRUE(passwordhash::verify(std::get<2>(made[i]), sample->users[i].password.toLower()));
    }
    EXPECT_FALSE(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, never()))
        << "an existing database is left alone";
}

TEST_F(EmbeddedDatabaseTest, WithoutADescriptionThePersonNamesTheAdministrator)
{
    Settings settings(path("tarnelo.ini"), programDir());
    EXPECT_THROW(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, administrator([](const QString &) {
                                                   return std::optional<setup::SampleUser>();
                                               })),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(path("TarneloV5.db"))) << "a declined creation leaves no file";

    EXPECT_TRUE(setup::ensureEmbeddedDatabase(
        settings, setup::Content::Sample, administrator([](const QString &why) {
            EXPECT_EQ(why, QString()) << "nothing to explain without a description";
            return std::optional<setup::SampleUser>({QStringLiteral("Chefe"), QStringLiteral("Abcd1"), 1, QString()});
        })));
    const auto made = users(settings);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::get<0>(made[0]), QStringLiteral("Chefe"));
    EXPECT_EQ(std::get<1>(made[0]), 2);
    EXPECT_TRUE(passwordhash::verify(std::get<2>(made[0]), QStringLiteral("ABCD1")));
}

TEST_F(EmbeddedDatabaseTest, OnlyTheEmbeddedDatabaseIsCreated)
{
    Settings settings(path("tarnelo.ini"), programDir());
    settings.setDriver(db::Driver::PostgreSQL);
    EXPECT_FALSE(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, never()));
}

// A site's own database (--sem-exemplo) takes its users from the site's file,
// beside the shipped sample, and never a password that the sample publishes:
// such users are left out and the first administrator is asked for, as when
// the file has no administrator. The administrator is asked again for a
// published password.
TEST_F(EmbeddedDatabaseTest, ASiteDatabaseNeverGetsAPublishedPassword)
{
    QFile shipped(QStringLiteral(TARNELO_SAMPLE_DATA));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray sample = shipped.readAll();
    const QByteArray ownAdministrator = "[Utilizadores]\nsize=2\n1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n";
    const setup::SampleUser asked{QStringLiteral("Primeiro"), QStringLiteral("Fogo2024"), 2, QString()};
    const setup::SampleUser askedPublished{QStringLiteral("Primeiro"), QStringLiteral("VALE2015"), 2, QString()};
    struct Case {
        const char *what;
        std::optional<QByteArray> siteFile;
        std::vector<setup::SampleUser> answers;
        QStringList whys;   // a part of each question's reason, in turn
        QStringList made;
    };
    const Case cases[] = {
        {"no site file", std::nullopt, {asked}, {QString()}, {QStringLiteral("Primeiro")}},
        {"the sample copied",
         sample,
         {asked},
         {QStringLiteral("passwords do exemplo publicado não são criados:\nAdministrador, Ana Ferreira, Rui Costa, "
                         "Carlos Mendes.")},
         {QStringLiteral("Primeiro")}},
        {"one user kept a sample password",
         ownAdministrator + "2\\Nome=Ana\n2\\Password=ANA1\n2\\Estado=1\n",
         {asked},
         {QStringLiteral("não são criados:\nAna.")},
         {QStringLiteral("Primeiro"), QStringLiteral("Chefe")}},
        {"the site's own passwords",
         ownAdministrator + "2\\Nome=Ana\n2\\Password=Cinza-3\n2\\Estado=1\n",
         {},
         {},
         {QStringLiteral("Chefe"), QStringLiteral("Ana")}},
        {"no administrator",
         "[Utilizadores]\nsize=1\n1\\Nome=Ana\n1\\Password=Cinza-3\n1\\Estado=1\n",
         {askedPublished, asked},
         {QStringLiteral("não tem nenhum administrador."), QStringLiteral("exemplo publicado: escolha outra.")},
         {QStringLiteral("Primeiro"), QStringLiteral("Ana")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNELO_SAMPLE_DATA), dir.filePath(QStringLiteral("sample-data.ini"))));
        if (c.siteFile) {
            QFile site(dir.filePath(QStringLiteral("site-data.ini")));
            ASSERT_TRUE(site.open(QIODevice::WriteOnly));
            site.write(*c.siteFile);
        }
        Settings settings(dir.filePath(QStringLiteral("tarnelo.ini")), dir.path());
        QStringList whys;
        EXPECT_TRUE(
            setup::ensureEmbeddedDatabase(settings, setup::Content::Site, administrator([&](const QString &why) {
                                              whys << why;
                                              if (whys.size() > qsizetype(c.answers.size()))
                                                  return std::optional<setup::SampleUser>();
                                              return std::optional<setup::SampleUser>(c.answers[whys.size() - 1]);
                                          })));
        ASSERT_EQ(whys.size(), c.whys.size()) << whys.join(u'|').toStdString();
        for (qsizetype i = 0; i < whys.size(); ++i)
            EXPECT_TRUE(c.whys[i].isEmpty() ? whys[i].isEmpty() : whys[i].contains(c.whys[i])) << whys[i].toStdString();
        QStringList made;
        for (const auto &[name, state, hash] : users(settings)) {
            made << name;
            for (const setup::SampleUser &published : publishedUsers())
                EXPECT_FALSE(passwordhash::verify(hash, published.password)) << name.toStdString();
        }
        EXPECT_EQ(made, c.made);
    }
}

// The copy beside the program holds passwords: its owner alone reads it.
TEST(SampleBesideTheProgram, IsReadableByItsOwnerOnly)
{
    const QString file = qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/sample-data.ini");
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(EmbeddedDatabaseTest, MalformedDescriptionsAreRefused)
{
    const char *const broken[] = {
        "[Utilizadores]\nsize=1\n1\\Nome=Ana\n1\\Password=abc\n1\\Estado=1\n",    // too short
        "[Utilizadores]\nsize=1\n1\\Nome=Ana\n1\\Password=abcd\n1\\Estado=3\n",   // no such state
        "[Utilizadores]\nsize=1\n1\\Password=abcd\n1\\Estado=1\n",                // no name
    };
    for (const char *text : broken) {
        writeSampleData(text);
        EXPECT_THROW(setup::readSampleData(path(setup::kSampleDataFile)), std::runtime_error) << text;
    }
    EXPECT_FALSE(setup::readSampleData(path("absent.ini")));
}

}   // namespace
