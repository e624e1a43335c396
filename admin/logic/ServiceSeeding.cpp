/*
 * Writes the seed rows of the service tools, building SQL text with whole numbers and fixed table
 * names placed straight into it, while names, hashes and dates go through bound values.
 * createInstallations and insertInstallation11 each open one transaction on the connection and
 * commit it only after their last step, so a throw from any statement leaves before the commit.
 * The helpers share only that connection: nameInstallation settles the installation row first,
 * then addLink, copyLinks and addTypes write link rows pointing at it, and userOf finds or creates
 * the user a link needs. createInstallations' writes are guarded by NOT EXISTS or a prior lookup,
 * which is how a second run adds nothing; insertInstallation11 refuses up front instead.
 */
#include "admin/logic/ServiceSeeding.h"

#include "db/Connection.h"
#include "db/Script.h"
#include "logic/PasswordHash.h"

#include <QSqlQuery>

namespace seeding {

namespace {

// Validity processes of installation 11: (process, equipment type).
constexpr std::pair<int, int> kProcesses[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
// Equipment types 1 to kTypes are linked to each installation through addTypes.
constexpr int kTypes = 10;
// Equipment questions 1 to kQuestions and works questions 1 to kWorksQuestions are linked to
// installation 11 only; installations 2 to 9 copy the template's links instead.
constexpr int kQuestions = 45;
constexpr int kWorksQuestions = 9;

// Runs a statement whose values are whole numbers written into its text.
void run(db::Connection &connection, const QString &statement)
{
    // The statement runs with no bound values, so callers put only numbers or fixed identifiers
    // into its text.
    db::Script script(&connection);
    script.setSql(statement);
    script.execute();
}

// The first column of the first row of a read, null when there is none.
QVariant firstValue(db::Connection &connection, const QString &statement, const QVariantList &values = {})
{
    // Rows after the first are ignored; an empty result gives a null QVariant, which toInt and
    // toLongLong turn into 0.
    QSqlQuery query = connection.run(statement, values);
    return query.next() ? query.value(0) : QVariant();
}

bool installationExists(db::Connection &connection, int id)
{
    // COUNT(*) returns one row even for a missing id, so the null case of firstValue does not
    // arise here.
    return firstValue(connection, QStringLiteral("SELECT COUNT(*) FROM Instalacao WHERE IdRegInst = %1").arg(id))
               .toInt()
        > 0;
}

// Installation `id` named `name`, renamed when it exists.
void nameInstallation(db::Connection &connection, int id, const QString &name)
{
    // Renaming first keeps an existing installation's id and links; only when no row was affected
    // is a row inserted with the given id.
    QSqlQuery renamed =
        connection.run(QStringLiteral("UPDATE Instalacao SET NomeInstalacao = ? WHERE IdRegInst = %1").arg(id), {name});
    if (renamed.numRowsAffected() > 0)
        return;
    // The dialect's keyed-insert statements for Instalacao and IdRegInst surround the insert that
    // writes IdRegInst itself; what they contain depends on the database dialect.
    const db::Dialect::KeyedInsert keyed =
        connection.dialect().keyedInsert(QStringLiteral("Instalacao"), QStringLiteral("IdRegInst"));
    for (const QString &statement : keyed.before)
        run(connection, statement);
    connection.run(QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES (%1, ?)").arg(id), {name});
    for (const QString &statement : keyed.after)
        connection.run(statement);
}

// One row of whole numbers into `table`, unless a row with the same values in
// its first `matched` columns (all by default) is there.
void addLink(db::Connection &connection, const QString &table, const QStringList &columns, const QList<int> &values,
             qsizetype matched = -1)
{
    // Each column adds its number to the select list and, within the first `matched` columns, an
    // equality to the guard; `values` must be at least as long as `columns`. Example: UtilizInst,
    // columns ApUtiliz, ApInst, Estado, values {7, 3, 1}, matched 2 gives INSERT INTO UtilizInst
    // (ApUtiliz, ApInst, Estado) SELECT 7, 3, 1 WHERE NOT EXISTS (SELECT 1 FROM UtilizInst WHERE
    // ApUtiliz = 7 AND ApInst = 3), so a link with any Estado blocks the row.
    QStringList numbers, conditions;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        numbers << QString::number(values[i]);
        if (matched < 0 || i < matched)
            conditions << QStringLiteral("%1 = %2").arg(columns[i]).arg(values[i]);
    }
    run(connection,
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
            .arg(table, columns.join(QStringLiteral(", ")), numbers.join(QStringLiteral(", ")),
                 conditions.join(QStringLiteral(" AND "))));
}

// The template installation's rows of a link table copied to `installation`,
// in the template's order: `copied` columns as they are, `fixed` columns with
// their values; rows whose copied columns the installation already has are
// left out.
struct LinkTable {
    // `table` is the link table, `key` its id column, by which the copies are ordered, and
    // `installationColumn` the column holding the installation id.
    QString table, key, installationColumn;
    QStringList copied;
    QList<std::pair<QString, int>> fixed;
};

void copyLinks(db::Connection &connection, const LinkTable &links, int installation)
{
    // The installation column comes first, then the fixed columns with their constants, then the
    // copied columns read from the template row t; only copied columns enter the duplicate test,
    // so `copied` must name at least one column, as each table below does.
    QStringList columns{links.installationColumn}, values{QString::number(installation)}, same;
    for (const auto &[column, value] : links.fixed) {
        columns << column;
        values << QString::number(value);
    }
    for (const QString &column : links.copied) {
        columns << column;
        values << QStringLiteral("t.") + column;
        same << QStringLiteral("e.%1 = t.%1").arg(column);
    }
    // The four-argument arg fills %1 to %4, and the following calls fill %5 (template), %6
    // (target), %7 and %8. For kQuestionLinks and installation 3 this reads INSERT INTO InstQuest
    // (ApIdInstIQ, ActivaQst, ApQuestIQ) SELECT 3, 1, t.ApQuestIQ FROM InstQuest t WHERE
    // t.ApIdInstIQ = 1 AND NOT EXISTS (SELECT 1 FROM InstQuest e WHERE e.ApIdInstIQ = 3 AND
    // e.ApQuestIQ = t.ApQuestIQ) ORDER BY t.IdRegIQ.
    run(connection,
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 t WHERE t.%4 = %5 AND NOT EXISTS "
                       "(SELECT 1 FROM %1 e WHERE e.%4 = %6 AND %7) ORDER BY t.%8")
            .arg(links.table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                 links.installationColumn)
            .arg(kTemplateInstallation)
            .arg(installation)
            .arg(same.join(QStringLiteral(" AND ")), links.key));
}

// Questions are copied active (ActivaQst 1) whatever their state in the template.
const LinkTable kQuestionLinks{QStringLiteral("InstQuest"),
                               QStringLiteral("IdRegIQ"),
                               QStringLiteral("ApIdInstIQ"),
                               {QStringLiteral("ApQuestIQ")},
                               {{QStringLiteral("ActivaQst"), 1}}};
const LinkTable kWorksQuestionLinks{QStringLiteral("InstQuestObr"),
                                    QStringLiteral("IdRegIQO"),
                                    QStringLiteral("ApIdInstIQO"),
                                    {QStringLiteral("ApQuestIQO")},
                                    {{QStringLiteral("ActivaQstIQO"), 1}}};
// Processes are matched on both process and equipment type, and no column is fixed.
const LinkTable kProcessLinks{QStringLiteral("InstProVal"),
                              QStringLiteral("IdRegIPV"),
                              QStringLiteral("ApIdInstPV"),
                              {QStringLiteral("ApTpProcPV"), QStringLiteral("ApTpEqPV")},
                              {}};

void addTypes(db::Connection &connection, int installation)
{
    // Each type goes through addLink's guard, so types already linked are skipped.
    for (int type = 1; type <= kTypes; ++type)
        addLink(connection, QStringLiteral("InstTpEq"), {QStringLiteral("ApIdInstITE"), QStringLiteral("ApTpEqITE")},
                {installation, type});
}

// The user of `installation`, created with the hash when there is none of
// that name; returns its id as the database gave it.
qint64 userOf(db::Connection &connection, int installation, const QString &hash, const QDateTime &now)
{
    // The user is found by name alone, so a user of that name created elsewhere is reused; MIN
    // picks the lowest id when several share the name and gives null when none does.
    const QString name = userName(installation);
    const QString find = QStringLiteral("SELECT MIN(IdRegUtiliz) FROM Utilizadores WHERE NomeUtilizador = ?");
    const QVariant existing = firstValue(connection, find, {name});
    if (!existing.isNull())
        return existing.toLongLong();
    // The insert leaves IdRegUtiliz to the database and writes an empty e-mail; the id is then
    // read back by the same lookup.
    connection.run(QStringLiteral("INSERT INTO Utilizadores (NomeUtilizador, DataEntrada, Password, EMail) "
                                  "VALUES (?, ?, ?, ?)"),
                   {name, now, hash, QString(QLatin1String(""))});
    return firstValue(connection, find, {name}).toLongLong();
}

}   // namespace

// Index k - 1 holds installation k's name; the list is built on the first call.
const QStringList &installationNames()
{
    static const QStringList names{
        QStringLiteral("Centro Comercial Vale do Sol"),       QStringLiteral("Centro Comercial Alto da Serra"),
        QStringLiteral("Centro Comercial Ribeira Nova"),      QStringLiteral("Centro Comercial Praça do Mar"),
        QStringLiteral("Centro Comercial Quinta das Flores"), QStringLiteral("Centro Comercial Terras do Norte"),
        QStringLiteral("Centro Comercial Lagoa Azul"),        QStringLiteral("Centro Comercial Porta do Sul"),
        QStringLiteral("Centro Comercial Jardim da Luz")};
    return names;
}

QString installation11Name()
{
    return QStringLiteral("Centro Comercial Cidade Velha");
}

QString userName(int installation)
{
    // Example: installation 3 gives "Ut. Inst.3", with no space before the number.
    return QStringLiteral("Ut. Inst.") + QString::number(installation);
}

void createInstallations(db::Connection &connection, const QString &password, const QDateTime &now)
{
    // Hashing takes a while: done before the transaction holds its locks.
    const QString hash = passwordhash::hash(password);
    // Every step below shares this transaction; the commit comes only after the last of them.
    db::Transaction transaction(connection);
    // All nine names are settled first, so every link written below points at an existing
    // installation row.
    for (int k = 1; k <= 9; ++k)
        nameInstallation(connection, k, installationNames()[k - 1]);
    // Installation 1 is the template: it gets its name here but no group link, copies or types.
    for (int k = 2; k <= 9; ++k)
        addLink(connection, QStringLiteral("GrpInst"), {QStringLiteral("ApGrp"), QStringLiteral("ApInst")},
                {kGroup, k});
    for (int k = 2; k <= 9; ++k)
        copyLinks(connection, kQuestionLinks, k);
    for (int k = 2; k <= 9; ++k)
        copyLinks(connection, kWorksQuestionLinks, k);
    for (int k = 2; k <= 9; ++k)
        addTypes(connection, k);
    // Users start at installation 3; installation 2 gets none.
    for (int k = 3; k <= 9; ++k) {
        const qint64 user = userOf(connection, k, hash, now);
        // A user whose state there was changed meanwhile keeps it.
        addLink(connection, QStringLiteral("UtilizInst"),
                {QStringLiteral("ApUtiliz"), QStringLiteral("ApInst"), QStringLiteral("Estado")}, {int(user), k, 1}, 2);
    }
    for (int k = 2; k <= 9; ++k)
        copyLinks(connection, kProcessLinks, k);
    transaction.commit();
}

bool insertInstallation11(db::Connection &connection)
{
    // The existence check runs inside the transaction; on false it returns without a commit,
    // having written nothing.
    db::Transaction transaction(connection);
    if (installationExists(connection, kInstallation11))
        return false;
    nameInstallation(connection, kInstallation11, installation11Name());
    // Unlike addLink, this insert has no duplicate guard; it relies on installation 11 being new,
    // as checked above.
    const auto insert = [&](const QString &table, const QStringList &columns, const QList<int> &values) {
        QStringList numbers;
        for (int v : values)
            numbers << QString::number(v);
        run(connection,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), numbers.join(QStringLiteral(", "))));
    };
    insert(QStringLiteral("GrpInst"), {QStringLiteral("ApInst"), QStringLiteral("ApGrp")}, {kInstallation11, kGroup});
    // One row per kProcesses pair: {4, 2}, for instance, links process 4 with equipment type 2.
    for (const auto &[process, type] : kProcesses)
        insert(QStringLiteral("InstProVal"),
               {QStringLiteral("ApIdInstPV"), QStringLiteral("ApTpProcPV"), QStringLiteral("ApTpEqPV")},
               {kInstallation11, process, type});
    // Questions are written active (1) in id order, 1 to 45, then works questions 1 to 9.
    for (int q = 1; q <= kQuestions; ++q)
        insert(QStringLiteral("InstQuest"),
               {QStringLiteral("ApIdInstIQ"), QStringLiteral("ActivaQst"), QStringLiteral("ApQuestIQ")},
               {kInstallation11, 1, q});
    for (int q = 1; q <= kWorksQuestions; ++q)
        insert(QStringLiteral("InstQuestObr"),
               {QStringLiteral("ApIdInstIQO"), QStringLiteral("ActivaQstIQO"), QStringLiteral("ApQuestIQO")},
               {kInstallation11, 1, q});
    // Types go through addLink's guard, as for the other installations.
    addTypes(connection, kInstallation11);
    transaction.commit();
    return true;
}

}   // namespace seeding
