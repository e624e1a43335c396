/*
 * Writes users and their scope links. Each public call checks rights, then values through refusal,
 * then hashes any password before opening its transaction. insertUser appends to Utilizadores and
 * then to the scope's link table, taking the new id between the two; alterUser edits the link row
 * and then the user row; removeUser counts the user's other links before deleting. Refused carries
 * the Portuguese text the screen shows, and a throw before commit leaves the transaction
 * uncommitted.
 */
#include "admin/logic/UsersWrite.h"

#include "db/Query.h"
#include "db/Script.h"
#include "logic/PasswordHash.h"
#include "logic/SqlLines.h"
#include "logic/TextLength.h"

#include <QDateTime>

namespace users {

namespace {

// The user's link row in the scope.
sqllines::SqlLines linkSql(const Access &access, qint32 id)
{
    sqllines::SqlLines sql;
    if (access.groupMode) {
        sql.lines << QStringLiteral("Select * from UtilizGrp Where ApUtiliz = :PAR_ID_UTILIZ AND ApGrp = :PAR_GRP");
        sql.bind(QStringLiteral("PAR_GRP"), access.groupId);
    } else {
        sql.lines << QStringLiteral("Select * from UtilizInst Where ApUtiliz = :PAR_ID_UTILIZ AND ApInst = :PAR_INST");
        sql.bind(QStringLiteral("PAR_INST"), access.installationId);
    }
    sql.bind(QStringLiteral("PAR_ID_UTILIZ"), id);
    return sql;
}

// The user's links of the same kind as the scope's, elsewhere.
sqllines::SqlLines otherLinksSql(const Access &access, qint32 id)
{
    // Counts the user's links to groups, or installations, other than the scope's; together with
    // otherKindLinksSql it tells whether the link being removed is his last.
    sqllines::SqlLines sql;
    if (access.groupMode) {
        sql.lines << QStringLiteral(
            "Select Count(*) from UtilizGrp Where ApUtiliz = :PAR_ID_UTILIZ AND ApGrp <> :PAR_GRP");
        sql.bind(QStringLiteral("PAR_GRP"), access.groupId);
    } else {
        sql.lines << QStringLiteral(
            "Select Count(*) from UtilizInst Where ApUtiliz = :PAR_ID_UTILIZ AND ApInst <> :PAR_INST");
        sql.bind(QStringLiteral("PAR_INST"), access.installationId);
    }
    sql.bind(QStringLiteral("PAR_ID_UTILIZ"), id);
    return sql;
}

// The user's links of the other kind (to groups from an installation's scope, and the reverse).
sqllines::SqlLines otherKindLinksSql(const Access &access, qint32 id)
{
    sqllines::SqlLines sql;
    sql.lines << (access.groupMode ? QStringLiteral("Select Count(*) from UtilizInst Where ApUtiliz = :PAR_ID_UTILIZ")
                                   : QStringLiteral("Select Count(*) from UtilizGrp Where ApUtiliz = :PAR_ID_UTILIZ"));
    sql.bind(QStringLiteral("PAR_ID_UTILIZ"), id);
    return sql;
}

QString scopeWord(const Access &access)
{
    return access.groupMode ? QStringLiteral("a este grupo") : QStringLiteral("a esta instalação");
}

void checkValues(const Access &access, const UserValues &values, bool altering)
{
    // The state is checked only for an administrator, whose editor chooses it; alterUser writes no
    // state for anyone else.
    if (const QString why = refusal(values, altering, access.administrator); !why.isEmpty())
        throw Refused(why);
}

}   // namespace

QString refusal(const UserValues &values, bool altering, bool choosingState)
{
    // A name of blanks only counts as empty, though the name is stored as typed.
    if (values.name.trimmed().isEmpty())
        return QStringLiteral("Introduza o nome...");
    // While altering, an empty password keeps the stored one.
    if (values.password.isEmpty() && !altering)
        return QStringLiteral("Introduza a palavra chave...");
    // Lengths are counted by textlength::characters: 3 is refused, 4 to 10 pass, and 11 is refused
    // below.
    if (!values.password.isEmpty() && textlength::characters(values.password) < kMinPassword)
        return QStringLiteral("Palavra passe inferior a 4 digitos...");
    // An empty password reaches here only while altering, and passes with length 0.
    if (textlength::characters(values.password) > kMaxPassword)
        return QStringLiteral("Palavra passe superior a 10 digitos...");
    if (choosingState && (values.state < 0 || values.state > 2))
        return QStringLiteral("Escolha o perfil do utilizador...");
    return {};
}

qint32 insertUser(db::Connection &connection, const Access &access, const UserValues &values)
{
    if (!access.administrator)
        throw Refused(QStringLiteral("Só um administrador pode criar utilizadores..."));
    checkValues(access, values, false);
    // Hashing takes a while on purpose: done before the transaction opens.
    const QString hash = passwordhash::hash(values.password);

    db::Transaction transaction(connection);
    db::Query query(&connection);
    sqllines::SqlLines user;
    // The TOP 1 read only opens a dataset on Utilizadores to append to; its row is not used.
    user.lines << QStringLiteral("Select TOP 1 * from Utilizadores Order By IdRegUtiliz desc ");
    sqllines::reopen(query, user);
    query.append();
    query.setValue(QStringLiteral("DataEntrada"), QDateTime::currentDateTime());
    query.setValue(QStringLiteral("NomeUtilizador"), values.name);
    query.setValue(QStringLiteral("Password"), hash);
    query.setValue(QStringLiteral("EMail"), values.email);
    query.post();
    // IdRegUtiliz is read from the query after post, as the database assigned it, and becomes the
    // link row's ApUtiliz below.
    const auto id = qint32(query.asInt(QStringLiteral("IdRegUtiliz")));

    sqllines::SqlLines link;
    // The same trick opens the scope's link table to append the new link with the chosen state.
    link.lines << (access.groupMode ? QStringLiteral("Select TOP 1 * from UtilizGrp ")
                                    : QStringLiteral("Select TOP 1 * from UtilizInst"));
    sqllines::reopen(query, link);
    query.append();
    query.setValue(linkScopeColumn(access), scopeId(access));
    query.setValue(QStringLiteral("Estado"), values.state);
    query.setValue(QStringLiteral("ApUtiliz"), id);
    query.post();
    transaction.commit();
    return id;
}

void alterUser(db::Connection &connection, const Access &access, qint32 id, const UserValues &values)
{
    // A non-administrator may alter only his own id; an administrator may alter any user linked to
    // the scope.
    if (!access.administrator && id != access.userId)
        throw Refused(QStringLiteral("Só pode alterar os seus próprios dados..."));
    checkValues(access, values, true);
    // An empty password leaves the hash empty, and the Password column is then left untouched.
    const QString hash = values.password.isEmpty() ? QString() : passwordhash::hash(values.password);

    db::Transaction transaction(connection);
    db::Query query(&connection);
    // The link row is looked up first, so a user no longer linked to the scope is refused before
    // anything is written.
    sqllines::reopen(query, linkSql(access, id));
    if (query.isEmpty())
        throw Refused(
            QStringLiteral("Este utilizador já não pertence %1 (removido noutro posto?): refresque a lista...")
                .arg(scopeWord(access)));
    // Only an administrator changes states, his own included.
    if (access.administrator) {
        query.edit();
        query.setValue(QStringLiteral("Estado"), values.state);
        query.post();
    }

    sqllines::SqlLines user;
    user.lines << QStringLiteral("Select * from Utilizadores Where IdRegUtiliz = :PAR_ID_UTILIZ");
    user.bind(QStringLiteral("PAR_ID_UTILIZ"), id);
    sqllines::reopen(query, user);
    if (query.isEmpty())
        throw Refused(QStringLiteral("Este utilizador já não existe (removido noutro posto?): refresque a lista..."));
    query.edit();
    query.setValue(QStringLiteral("NomeUtilizador"), values.name);
    query.setValue(QStringLiteral("EMail"), values.email);
    if (!hash.isEmpty())
        query.setValue(QStringLiteral("Password"), hash);
    query.post();
    transaction.commit();
}

void removeUser(db::Connection &connection, const Access &access, qint32 id)
{
    if (!access.administrator)
        throw Refused(QStringLiteral("Só um administrador pode remover utilizadores..."));
    const QString user = QString::number(id);

    db::Transaction transaction(connection);
    db::Query counts(&connection);
    // Both counts are taken before the delete, inside the transaction: the user row goes only when
    // he has no other link of either kind. Example: a user linked to installations 3 and 5 and
    // removed from 3 gets a first count of 1, so only the link goes.
    bool lastLink = sqllines::lookup(counts, otherLinksSql(access, id)).toLongLong() == 0;
    if (lastLink)
        lastLink = sqllines::lookup(counts, otherKindLinksSql(access, id)).toLongLong() == 0;
    db::Script script(&connection);
    // The ids go into the text as numbers; the table and column come from linkTable and
    // linkScopeColumn.
    script.setSql(QStringLiteral("Delete from %1 where ApUtiliz = %2 AND %3 = %4")
                      .arg(linkTable(access), user, linkScopeColumn(access), QString::number(scopeId(access))));
    script.execute();
    if (lastLink) {
        script.setSql(QStringLiteral("Delete from Utilizadores where IdRegUtiliz = ") + user);
        script.execute();
    }
    transaction.commit();
}

}   // namespace users
