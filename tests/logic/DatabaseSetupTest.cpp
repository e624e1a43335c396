/*
 * Tests the creation of the embedded database in a temporary program folder and the reading of
 * description files. A database can be made from the sample description, from a site's own file,
 * or with an administrator the person names. The fixture writes descriptions into its folder and
 * reads group 1's users back through a fresh connection. never() and administrator() build the
 * setup::Questions callbacks that stand for the person. Each test checks the users made, their
 * password hashes against plain passwords, and whether TarneloV5.db exists afterwards.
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
#include <memory>

#include "tests/support/QtPrinters.h"

namespace {

class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    // The temporary directory is the program folder; it is removed with the fixture.
    QString programDir() const { return m_dir.path(); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The sample description's file name is the default; a failed open only returns from this
    // helper.
    void writeSampleData(const QByteArray &text, const char *name = setup::kSampleDataFile)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // (name, state, password hash) of every user in group 1.
    std::vector<std::tuple<QString, int, QString>> users(const Settings &settings)
    {
        // A separate connection built from the same settings reads what setup wrote to disk.
        db::Connection connection;
        connection.setSchema(&tarneloSchema());
        connection.setSettings(connectionSettings(settings));
        connection.open();
        db::Query q(&connection);
        // The join keeps only users of group 1, ordered by id, so the order follows their
        // creation.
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

// Every callback records a failure: the administrator questions return nullopt and the creation
// question returns false. Use it where setup must ask nothing.
setup::Questions never()
{
    const auto asked = [](const QString &) {
        ADD_FAILURE() << "the administrator was asked for";
        return std::optional<QString>();
    };
    return {{asked, asked}, [](const QString &) {
                ADD_FAILURE() << "the creation was asked for";
                return false;
            }};
}

// The person's answers, an administrator at a time (nullopt: declined): the
// name is the first one's, and each refused password is replaced by the next one's.
setup::Questions administrator(const std::function<std::optional<setup::SampleUser>(const QString &why)> &ask)
{
    // Shared, so the name and password callbacks, copied into Questions, see the same latest
    // answer.
    auto answer = std::make_shared<std::optional<setup::SampleUser>>();
    // Reads one member of the latest answer through a pointer to member, or nullopt when the
    // person declined.
    const auto field = [answer](QString setup::SampleUser::*member) {
        return *answer ? std::optional<QString>(**answer.*member) : std::nullopt;
    };
    return {{[=](const QString &why) {
                 *answer = ask(why);
                 return field(&setup::SampleUser::name);
             },
             [=](const QString &why) {
                 // The password question asks again only when given a reason; with an empty reason
                 // it reuses the answer the name question got.
                 if (!why.isEmpty())
                     *answer = ask(why);
                 return field(&setup::SampleUser::password);
             }},
            never().createMissing};
}

// The users of the sample that the repository publishes.
std::vector<setup::SampleUser> publishedUsers()
{
    // An absent file gives an empty list instead of users.
    const std::optional<setup::SampleData> sample = setup::readSampleData(QStringLiteral(TARNELO_SAMPLE_DATA));
    return sample ? sample->users : std::vector<setup::SampleUser>();
}

TEST_F(EmbeddedDatabaseTest, CreatedOnceFromTheSampleDataDescription)
{
    const QString source = QStringLiteral(TARNELO_SAMPLE_DATA);
    // The shipped sample is copied into the folder as the description.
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
    // The second call finds the database file already there and returns false.
    EXPECT_FALSE(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, never()))
        << "an existing database is left alone";
}

TEST_F(EmbeddedDatabaseTest, WithoutADescriptionThePersonNamesTheAdministrator)
{
    Settings settings(path("tarnelo.ini"), programDir());
    // Declining the administrator makes setup throw, and no file is left behind.
    EXPECT_THROW(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, administrator([](const QString &) {
                                                   return std::optional<setup::SampleUser>();
                                               })),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(path("TarneloV5.db"))) << "a declined creation leaves no file";

    EXPECT_TRUE(setup::ensureEmbeddedDatabase(
        settings, setup::Content::Sample, administrator([](const QString &why) {
            EXPECT_EQ(why, QString()) << "nothing to explain without a description";
            // The answer's state 1 is not kept: the named administrator is stored with state 2, as
            // checked below.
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
    // With the PostgreSQL driver, nothing is created and nothing is asked.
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
    // A site file whose first user, Chefe, is an administrator (state 2); the cases append a
    // second user after it.
    const QByteArray ownAdministrator = "[Utilizadores]\nsize=2\n1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n";
    const setup::SampleUser asked{QStringLiteral("Primeiro"), QStringLiteral("Fogo2024"), 2, QString()};
    // The same person, with a password the cases treat as one the sample publishes, so giving it
    // brings a second question.
    const setup::SampleUser askedPublished{QStringLiteral("Primeiro"), QStringLiteral("VALE2015"), 2, QString()};
    struct Case {
        const char *what;
        std::optional<QByteArray> siteFile;
        std::vector<setup::SampleUser> answers;
        QStringList whys;   // a part of each question's reason, in turn
        QStringList made;
    };
    // The reasons read as follows. Without a site file, the only question has an empty reason.
    // Otherwise the reason names the users left out for a published password, or says the file has
    // no administrator. The made lists follow user ids, so the asked administrator, created first,
    // comes first.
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
        // Each case gets its own folder, with the shipped sample beside the program as
        // sample-data.ini.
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
                                              // Once a case's answers run out, the person
                                              // declines.
                                              if (whys.size() > qsizetype(c.answers.size()))
                                                  return std::optional<setup::SampleUser>();
                                              // Question k, counted from 1, takes answer k-1.
                                              return std::optional<setup::SampleUser>(c.answers[whys.size() - 1]);
                                          })));
        ASSERT_EQ(whys.size(), c.whys.size()) << whys.join(u'|').toStdString();
        for (qsizetype i = 0; i < whys.size(); ++i)
            EXPECT_TRUE(c.whys[i].isEmpty() ? whys[i].isEmpty() : whys[i].contains(c.whys[i])) << whys[i].toStdString();
        QStringList made;
        for (const auto &[name, state, hash] : users(settings)) {
            made << name;
            // No created user's hash may verify against any password the sample publishes.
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
    // The current user's read/write bits are masked out; what remains must be exactly owner read
    // and write, so no group, other or execute bits.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Names, passwords and e-mails are read whole, whatever they hold.
TEST_F(EmbeddedDatabaseTest, UsersAreReadAsWritten)
{
    // Values hold commas, semicolons, backslashes and UTF-8 letters; each must come back exactly
    // as written.
    writeSampleData("[Grupo]\nNome=Grupo Brasa, Lda.\n[Instalacao]\nNome=Armaz\xC3\xA9m Norte; Cais 2\n"
                    "[Utilizadores]\nsize=3\n1\\Nome=Chefe\n1\\Password=Seg,redo15\n1\\Estado=2\n"
                    "2\\Nome=Ana; Rui\n2\\Password=Seg;redo15\n2\\EMail=ana@brasa.pt ; rui@brasa.pt\n"
                    "3\\Nome=Jo\xC3\xA3o\n3\\Password=C:\\temp\\x26\n3\\Estado=0\n");
    const std::optional<setup::SampleData> data = setup::readSampleData(path(setup::kSampleDataFile));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->groupName, QStringLiteral("Grupo Brasa, Lda."));
    EXPECT_EQ(data->installationName, QStringLiteral("Armazém Norte; Cais 2"));
    ASSERT_EQ(data->users.size(), 3u);
    const QStringList expected[] = {
        {QStringLiteral("Chefe"), QStringLiteral("Seg,redo15"), QStringLiteral("2"), QString()},
        {QStringLiteral("Ana; Rui"), QStringLiteral("Seg;redo15"), QStringLiteral("1"),
         QStringLiteral("ana@brasa.pt ; rui@brasa.pt")},
        {QStringLiteral("João"), QStringLiteral("C:\\temp\\x26"), QStringLiteral("0"), QString()},
    };
    for (size_t i = 0; i < data->users.size(); ++i) {
        const setup::SampleUser &u = data->users[i];
        // The state is compared as text, and a user with no EMail gives an empty string.
        EXPECT_EQ((QStringList{u.name, u.password, QString::number(u.state), u.email}), expected[i]);
    }
}

// A description that cannot be read, or that gives a user a password the
// login window cannot take, is refused naming the file and line; a site's
// database is then not created, and nobody is asked for an administrator.
TEST_F(EmbeddedDatabaseTest, MalformedDescriptionsAreRefused)
{
    struct Case {
        QByteArray text;
        const char *said;   // after "FILE, "
    };
    // Repeated 11 times, this makes 11 characters but 22 UTF-16 units, past the login field's 20.
    const QByteArray fogo = "\xF0\x9F\x94\xA5";   // U+1F525, two UTF-16 units
    const QByteArray head = "[Utilizadores]\nsize=1\n1\\Nome=Ana\n";
    const Case cases[] = {
        {head + "1\\Password=abc\n1\\Estado=1\n",
         "linha 4: a password de Ana tem 3 caracteres; são precisos pelo menos 4"},
        {head + "1\\Password=Brasa#77-Cinza-3-Fumo\n",
         "linha 4: a password de Ana tem 21 caracteres; a janela de entrada aceita no máximo 20"},
        {head + "1\\Password=" + fogo.repeated(11) + "\n",
         "linha 4: a password de Ana ocupa 22 lugares no campo da janela de entrada, que tem 20"},
        {head + "1\\Password=abcd\n1\\Estado=3\n", "linha 5: o estado \"3\" de Ana não existe"},
        {head + "1\\Password=abcd\n1\\Estado=administrador\n",
         "linha 5: o estado \"administrador\" de Ana não existe: escreva 0 (fora de serviço), 1 (em serviço) ou 2 "
         "(administrador)"},
        {"[Utilizadores]\nsize=1\n1\\Password=abcd\n1\\Estado=1\n", "linha 2: o utilizador 1 não tem nome"},
        {"[Utilizadores]\nsize=um\n", "linha 2: Utilizadores/size tem de ser um número inteiro, não \"um\""},
        {"[Grupo]\nNome=Grupo Bras\xE3o\n", "linha 2: o texto não está em UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        writeSampleData(c.text);
        const QString file = path(setup::kSampleDataFile);
        try {
            setup::readSampleData(file);
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error &e) {
            // The message must begin with the file path, a comma and a space, then the expected
            // text.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(file + QStringLiteral(", ") + QString::fromUtf8(c.said)))
                << e.what();
        }
        // The same text as a site file makes site creation throw before any question, and no
        // database file is left.
        writeSampleData(c.text, setup::kSiteDataFile);
        Settings settings(path("tarnelo.ini"), programDir());
        EXPECT_THROW(setup::ensureEmbeddedDatabase(settings, setup::Content::Site, never()), std::runtime_error);
        EXPECT_FALSE(QFile::exists(path("TarneloV5.db")));
    }
    // An absent file gives nullopt instead of an exception.
    EXPECT_FALSE(setup::readSampleData(path("absent.ini")));
}

}   // namespace
