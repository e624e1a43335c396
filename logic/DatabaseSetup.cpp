/*
 * Creates a new embedded database. ensureEmbeddedDatabase decides whether one is needed and reads
 * the users from a description through readSampleData. It asks for a first administrator when
 * needed, then opens a connection and either hands it to the sample filler or calls
 * createDatabase. createDatabase inserts the schema, the reference data, one group and one
 * installation, and the users. It then reads the users' keys back and links each user to the group
 * and installation with its state, all inside one transaction. Failures surface as
 * std::runtime_error, and ensureEmbeddedDatabase removes the file when anything after its checks
 * throws.
 */
#include "logic/DatabaseSetup.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Script.h"
#include "logic/BulkInsert.h"
#include "logic/IniFile.h"
#include "logic/LoginPassword.h"
#include "logic/PasswordHash.h"
#include "logic/PublishedPasswords.h"
#include "logic/ReferenceData.h"
#include "logic/SchemaDescription.h"
#include "logic/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace setup {

namespace {

// The keys that createDatabase links to, for the one group and installation it inserts into the
// new tables.
constexpr qint32 kGroup = 1;
constexpr qint32 kInstallation = 1;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// User `position` of the description's array; refused, with its line (the
// array's size for a key it lacks), when the login could not take it.
SampleUser readUser(const IniFile &ini, int position)
{
    // Positions start at 1, as readSampleData's loop passes them.
    const QString key = QStringLiteral("Utilizadores/%1/").arg(position);
    const auto lineOf = [&](const QString &name) {
        // A missing key has no line of its own, so the refusal points at the array's size line
        // instead.
        return ini.value(key + name).value_or(*ini.value(QStringLiteral("Utilizadores/size"))).line;
    };
    SampleUser user;
    user.name = ini.text(key + QStringLiteral("Nome")).trimmed();
    // A name made only of spaces is trimmed to empty and refused as well.
    if (user.name.isEmpty())
        ini.refuse(lineOf(QStringLiteral("Nome")),
                   QStringLiteral("o utilizador %1 não tem nome (%1\\Nome)").arg(position));
    user.password = ini.text(key + QStringLiteral("Password"));
    if (const QString refusal = loginpassword::refusal(user.password); !refusal.isEmpty())
        ini.refuse(lineOf(QStringLiteral("Password")), QStringLiteral("a password de %1 %2").arg(user.name, refusal));
    // Without an Estado key the user keeps the default state 1. With one, the text must be exactly
    // "0", "1" or "2", and its position in the list is the state, so "2" gives 2.
    if (const std::optional<IniFile::Value> state = ini.value(key + QStringLiteral("Estado"))) {
        const qsizetype at =
            QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.indexOf(state->text);
        if (at < 0)
            ini.refuse(state->line,
                       QStringLiteral("o estado \"%1\" de %2 não existe: escreva 0 (fora de serviço), 1 "
                                      "(em serviço) ou 2 (administrador)")
                           .arg(state->text, user.name));
        user.state = qint16(at);
    }
    user.email = ini.text(key + QStringLiteral("EMail"));
    return user;
}

// Reads back the key of each user, in insertion order.
std::vector<qint32> userIds(db::Connection &connection)
{
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select IdRegUtiliz from Utilizadores Order By IdRegUtiliz"));
    q.open();
    std::vector<qint32> ids;
    // Keys come back in ascending order, which createDatabase pairs with the users in the order it
    // inserted them.
    for (int row = 0; row < q.recordCount(); ++row)
        ids.push_back(qint32(q.value(row, QStringLiteral("IdRegUtiliz")).toLongLong()));
    return ids;
}

void insertRow(db::Connection &connection, const QString &table, const QStringList &columns,
               std::initializer_list<QVariant> values)
{
    // A one-row BulkInsert; the explicit flush makes an error throw, where the destructor would
    // swallow it.
    BulkInsert row(connection, table, columns);
    row.add(values);
    row.flush();
}

// Asks whether a new database takes the place of `file`, a missing database
// that the settings name; throws when it cannot or is not to be created.
void confirmMissing(const QString &file, const Questions &ask)
{
    const QString folder = QFileInfo(file).absolutePath();
    // Without the folder the person is not asked at all; the program stops with a message naming
    // the setting to correct.
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("A base de dados %1 não existe, nem a pasta %2: corrija Database/Name nas definições, ou "
                            "ligue a pasta partilhada, e volte a abrir o programa.")
                 .arg(file, folder));
    // A missing callback counts the same as a refusal.
    if (!ask.createMissing || !ask.createMissing(file))
        fail(QStringLiteral("A base de dados %1 não existe e não foi criada.").arg(file));
}

[[noreturn]] void declined()
{
    fail(QStringLiteral("a base de dados não foi criada: falta o primeiro administrador"));
}

// The first administrator, from the person creating the database: the name,
// then the password, asked again while the login could not take it or, when
// `unpublished`, while it is one that the repository publishes.
SampleUser firstAdministrator(const AdministratorQuestions &ask, QString why, bool unpublished)
{
    SampleUser administrator;
    administrator.state = 2;
    // Only the first question carries the caller's reason; each empty answer after that gets the
    // empty-name message.
    while (administrator.name.isEmpty()) {
        const std::optional<QString> name = ask.name ? ask.name(why) : std::nullopt;
        if (!name)
            declined();
        administrator.name = name->trimmed();
        why = QStringLiteral("O nome não pode ficar vazio.");
    }
    // The password questions start with no reason, because the caller's reason was already shown
    // with the name.
    for (why.clear();;) {
        const std::optional<QString> password = ask.password ? ask.password(why) : std::nullopt;
        if (!password)
            declined();
        if (const QString refusal = loginpassword::refusal(*password); !refusal.isEmpty()) {
            why = QStringLiteral("A password escrita %1.").arg(refusal);
        } else if (unpublished && isPublishedPassword(*password)) {
            why = QStringLiteral("Essa password é a de um utilizador do exemplo publicado: escolha outra.");
        } else {
            administrator.password = *password;
            return administrator;
        }
    }
}

}   // namespace

bool SampleData::hasAdministrator() const
{
    for (const SampleUser &u : users)
        if (u.state == 2)
            return true;
    return false;
}

std::optional<SampleData> readSampleData(const QString &fileName)
{
    // An absent file is not an error; the caller then falls back to its own defaults.
    if (!QFile::exists(fileName))
        return std::nullopt;
    const IniFile ini = IniFile::read(fileName);
    SampleData data;
    // Defaults for a description that leaves the group or installation name out.
    data.groupName = ini.text(QStringLiteral("Grupo/Nome"), QStringLiteral("Grupo 1"));
    data.installationName = ini.text(QStringLiteral("Instalacao/Nome"), QStringLiteral("Instalação 1"));
    const int count = ini.arraySize(QStringLiteral("Utilizadores"));
    for (int i = 1; i <= count; ++i)
        data.users.push_back(readUser(ini, i));
    return data;
}

void createDatabase(db::Connection &connection, const SampleData &sample)
{
    db::Transaction transaction(connection);
    // Order matters: the schema first, then the reference data, and enableEverything only after
    // the group and installation rows exist.
    createTarneloSchema(connection);
    reference::insertReferenceData(connection);

    insertRow(connection, QStringLiteral("Grupo"), {QStringLiteral("NomeGrupo")}, {sample.groupName});
    insertRow(connection, QStringLiteral("Instalacao"), {QStringLiteral("NomeInstalacao")}, {sample.installationName});
    insertRow(connection, QStringLiteral("GrpInst"), {QStringLiteral("ApGrp"), QStringLiteral("ApInst")},
              {kGroup, kInstallation});
    reference::enableEverything(connection, kInstallation);

    {
        // Users go in the order of the vector, with a null DataEntrada and the password's hash;
        // their keys are left to the database.
        BulkInsert users(connection, QStringLiteral("Utilizadores"),
                         {QStringLiteral("NomeUtilizador"), QStringLiteral("DataEntrada"), QStringLiteral("Password"),
                          QStringLiteral("EMail")});
        for (const SampleUser &u : sample.users)
            users.add({u.name, QVariant(), passwordhash::hash(u.password), u.email});
        // Flushed before userIds reads the keys back; rows still buffered would not be in the
        // table yet.
        users.flush();
    }
    const std::vector<qint32> ids = userIds(connection);
    BulkInsert groupStates(connection, QStringLiteral("UtilizGrp"),
                           {QStringLiteral("ApUtiliz"), QStringLiteral("ApGrp"), QStringLiteral("Estado")});
    BulkInsert installationStates(connection, QStringLiteral("UtilizInst"),
                                  {QStringLiteral("ApUtiliz"), QStringLiteral("ApInst"), QStringLiteral("Estado")});
    // Key i is paired with user i, which holds because Utilizadores was empty before this call;
    // the loop stops at the shorter of the two lists.
    for (size_t i = 0; i < sample.users.size() && i < ids.size(); ++i) {
        groupStates.add({ids[i], kGroup, sample.users[i].state});
        installationStates.add({ids[i], kInstallation, sample.users[i].state});
    }
    // Flushed explicitly so that an error throws here, before the commit, instead of being lost in
    // a destructor.
    groupStates.flush();
    installationStates.flush();
    transaction.commit();
}

bool ensureEmbeddedDatabase(const Settings &settings, Content content, const Questions &ask,
                            const FillDatabase &fillSample)
{
    const QString file = settings.databaseName();
    // Only an SQLite file that does not exist yet needs creating; in every other case nothing is
    // done and false is returned.
    if (settings.driver() != db::Driver::SQLite || QFile::exists(file))
        return false;
    if (settings.namesDatabase()) {
        // Moved, mistyped or on a share that is not mounted: the users must
        // not go on working in a new database without knowing it.
        confirmMissing(file, ask);
        // A database the settings name is always created as Site, whatever content was asked for.
        content = Content::Site;
    }

    const QString description =
        QDir(settings.programDir())
            .filePath(QString::fromLatin1(content == Content::Sample ? kSampleDataFile : kSiteDataFile));
    // Without a description file the defaults hold no users, so the administrator is always asked
    // for.
    SampleData sample =
        readSampleData(description).value_or(SampleData{QStringLiteral("Grupo 1"), QStringLiteral("Instalação 1"), {}});
    QStringList why;
    // This reason is only given when the file exists; when it is absent, the question comes
    // without a reason.
    if (!sample.hasAdministrator() && QFile::exists(description))
        why << QStringLiteral("%1 não tem nenhum administrador.").arg(description);
    if (content == Content::Site) {
        if (const QStringList leftOut = leaveOutPublishedPasswords(sample); !leftOut.isEmpty())
            why << QStringLiteral("Os utilizadores de %1 com passwords do exemplo publicado não são criados:\n%2.")
                       .arg(description, leftOut.join(QStringLiteral(", ")));
    }
    // The administrator is inserted first, ahead of every user from the description.
    if (!sample.hasAdministrator() || !why.isEmpty())
        sample.users.insert(
            sample.users.begin(),
            firstAdministrator(ask.administrator, why.join(QLatin1Char('\n')), content == Content::Site));

    try {
        db::Connection connection;
        connection.setSchema(&tarneloSchema());
        connection.setSettings(connectionSettings(settings));
        connection.open();
        // Sample content goes to fillSample when one is given; Site content, or Sample without a
        // filler, uses createDatabase.
        if (content == Content::Sample && fillSample)
            fillSample(connection, sample, description);
        else
            createDatabase(connection, sample);
        connection.close();
    } catch (...) {
        // Removing the file matters because a later start that finds any file returns false
        // without creating anything.
        QFile::remove(file);
        throw;
    }
    return true;
}

}   // namespace setup
