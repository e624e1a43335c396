#include "logic/DatabaseSetup.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Script.h"
#include "logic/BulkInsert.h"
#include "logic/PasswordHash.h"
#include "logic/PublishedPasswords.h"
#include "logic/ReferenceData.h"
#include "logic/SchemaDescription.h"
#include "logic/Settings.h"
#include "logic/TextLength.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace setup {

namespace {

constexpr qint32 kGroup = 1;
constexpr qint32 kInstallation = 1;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

SampleUser readUser(const QSettings &ini, int position)
{
    SampleUser user;
    user.name = ini.value(QStringLiteral("Nome")).toString().trimmed();
    user.password = ini.value(QStringLiteral("Password")).toString();
    user.state = qint16(ini.value(QStringLiteral("Estado"), 1).toInt());
    user.email = ini.value(QStringLiteral("EMail")).toString();
    if (user.name.isEmpty())
        fail(QStringLiteral("utilizador %1 sem nome").arg(position));
    if (textlength::characters(user.password) < kMinPasswordLength)
        fail(QStringLiteral("a password de %1 tem menos de %2 caracteres").arg(user.name).arg(kMinPasswordLength));
    if (user.state < 0 || user.state > 2)
        fail(QStringLiteral("estado inválido para %1").arg(user.name));
    return user;
}

// Reads back the key of each user, in insertion order.
std::vector<qint32> userIds(db::Connection &connection)
{
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select IdRegUtiliz from Utilizadores Order By IdRegUtiliz"));
    q.open();
    std::vector<qint32> ids;
    for (int row = 0; row < q.recordCount(); ++row)
        ids.push_back(qint32(q.value(row, QStringLiteral("IdRegUtiliz")).toLongLong()));
    return ids;
}

void insertRow(db::Connection &connection, const QString &table, const QStringList &columns,
               std::initializer_list<QVariant> values)
{
    BulkInsert row(connection, table, columns);
    row.add(values);
    row.flush();
}

// Asks whether a new database takes the place of `file`, a missing database
// that the settings name; throws when it cannot or is not to be created.
void confirmMissing(const QString &file, const Questions &ask)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("A base de dados %1 não existe, nem a pasta %2: corrija Database/Name nas definições, ou "
                            "ligue a pasta partilhada, e volte a abrir o programa.")
                 .arg(file, folder));
    if (!ask.createMissing || !ask.createMissing(file))
        fail(QStringLiteral("A base de dados %1 não existe e não foi criada.").arg(file));
}

// The first administrator, from the person creating the database; asked again
// while the password is one that the repository publishes and `unpublished`.
SampleUser firstAdministrator(const Questions &ask, QString why, bool unpublished)
{
    for (;;) {
        std::optional<SampleUser> admin = ask.administrator ? ask.administrator(why) : std::nullopt;
        if (!admin)
            fail(QStringLiteral("a base de dados não foi criada: falta o primeiro administrador"));
        admin->state = 2;
        if (admin->name.trimmed().isEmpty() || textlength::characters(admin->password) < kMinPasswordLength)
            fail(QStringLiteral("o administrador precisa de nome e de uma password de pelo menos %1 caracteres")
                     .arg(kMinPasswordLength));
        if (!unpublished || !isPublishedPassword(admin->password))
            return *admin;
        why = QStringLiteral("Essa password é a de um utilizador do exemplo publicado: escolha outra.");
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
    if (!QFile::exists(fileName))
        return std::nullopt;
    QSettings ini(fileName, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        fail(QStringLiteral("não foi possível ler %1").arg(fileName));
    SampleData data;
    data.groupName = ini.value(QStringLiteral("Grupo/Nome"), QStringLiteral("Grupo 1")).toString();
    data.installationName = ini.value(QStringLiteral("Instalacao/Nome"), QStringLiteral("Instalação 1")).toString();
    const int count = ini.beginReadArray(QStringLiteral("Utilizadores"));
    for (int i = 0; i < count; ++i) {
        ini.setArrayIndex(i);
        data.users.push_back(readUser(ini, i + 1));
    }
    ini.endArray();
    return data;
}

void createDatabase(db::Connection &connection, const SampleData &sample)
{
    db::Transaction transaction(connection);
    createTarneloSchema(connection);
    reference::insertReferenceData(connection);

    insertRow(connection, QStringLiteral("Grupo"), {QStringLiteral("NomeGrupo")}, {sample.groupName});
    insertRow(connection, QStringLiteral("Instalacao"), {QStringLiteral("NomeInstalacao")}, {sample.installationName});
    insertRow(connection, QStringLiteral("GrpInst"), {QStringLiteral("ApGrp"), QStringLiteral("ApInst")},
              {kGroup, kInstallation});
    reference::enableEverything(connection, kInstallation);

    {
        BulkInsert users(connection, QStringLiteral("Utilizadores"),
                         {QStringLiteral("NomeUtilizador"), QStringLiteral("DataEntrada"), QStringLiteral("Password"),
                          QStringLiteral("EMail")});
        for (const SampleUser &u : sample.users)
            users.add({u.name, QVariant(), passwordhash::hash(u.password), u.email});
        users.flush();
    }
    const std::vector<qint32> ids = userIds(connection);
    BulkInsert groupStates(connection, QStringLiteral("UtilizGrp"),
                           {QStringLiteral("ApUtiliz"), QStringLiteral("ApGrp"), QStringLiteral("Estado")});
    BulkInsert installationStates(connection, QStringLiteral("UtilizInst"),
                                  {QStringLiteral("ApUtiliz"), QStringLiteral("ApInst"), QStringLiteral("Estado")});
    for (size_t i = 0; i < sample.users.size() && i < ids.size(); ++i) {
        groupStates.add({ids[i], kGroup, sample.users[i].state});
        installationStates.add({ids[i], kInstallation, sample.users[i].state});
    }
    groupStates.flush();
    installationStates.flush();
    transaction.commit();
}

bool ensureEmbeddedDatabase(const Settings &settings, Content content, const Questions &ask,
                            const FillDatabase &fillSample)
{
    const QString file = settings.databaseName();
    if (settings.driver() != db::Driver::SQLite || QFile::exists(file))
        return false;
    if (settings.namesDatabase()) {
        // Moved, mistyped or on a share that is not mounted: the users must
        // not go on working in a new database without knowing it.
        confirmMissing(file, ask);
        content = Content::Site;
    }

    const QString description =
        QDir(settings.programDir())
            .filePath(QString::fromLatin1(content == Content::Sample ? kSampleDataFile : kSiteDataFile));
    SampleData sample =
        readSampleData(description).value_or(SampleData{QStringLiteral("Grupo 1"), QStringLiteral("Instalação 1"), {}});
    QStringList why;
    if (!sample.hasAdministrator() && QFile::exists(description))
        why << QStringLiteral("%1 não tem nenhum administrador.").arg(description);
    if (content == Content::Site) {
        if (const QStringList leftOut = leaveOutPublishedPasswords(sample); !leftOut.isEmpty())
            why << QStringLiteral("Os utilizadores de %1 com passwords do exemplo publicado não são criados:\n%2.")
                       .arg(description, leftOut.join(QStringLiteral(", ")));
    }
    if (!sample.hasAdministrator() || !why.isEmpty())
        sample.users.insert(sample.users.begin(),
                            firstAdministrator(ask, why.join(QLatin1Char('\n')), content == Content::Site));

    try {
        db::Connection connection;
        connection.setSchema(&tarneloSchema());
        connection.setSettings(connectionSettings(settings));
        connection.open();
        if (content == Content::Sample && fillSample)
            fillSample(connection, sample, description);
        else
            createDatabase(connection, sample);
        connection.close();
    } catch (...) {
        QFile::remove(file);
        throw;
    }
    return true;
}

}   // namespace setup
