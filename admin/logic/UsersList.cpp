/*
 * Builds the users list statement line by line with bound parameters, and turns the grid's state
 * codes into words.
 */
#include "admin/logic/UsersList.h"

#include "db/LikePattern.h"
#include "logic/ListOrder.h"

#include <QLocale>

namespace users {

sqllines::SqlLines usersListSql(const ListChoice &choice)
{
    sqllines::SqlLines sql;
    if (choice.access.groupMode) {
        // Select * over both tables returns the user's columns together with the link row's,
        // Estado included.
        sql.lines << QStringLiteral("Select * from Utilizadores, UtilizGrp Where ")
                  << QStringLiteral("(ApGrp = :PAR_ID_GRP) AND (IdRegUtiliz = ApUtiliz) ");
        sql.bind(QStringLiteral("PAR_ID_GRP"), choice.access.groupId);
    } else {
        sql.lines << QStringLiteral("Select * from Utilizadores, UtilizInst Where ")
                  << QStringLiteral("(ApInst = :PAR_ID_INST) AND (IdRegUtiliz = ApUtiliz) ");
        sql.bind(QStringLiteral("PAR_ID_INST"), choice.access.installationId);
    }
    // A non-administrator's list is narrowed to his own id, so it holds one row or none.
    if (!choice.access.administrator) {
        sql.lines << QStringLiteral("AND (IdRegUtiliz = :PAR_ID_UTILIZ) ");
        sql.bind(QStringLiteral("PAR_ID_UTILIZ"), choice.access.userId);
    }
    // Anywhere in the name whatever the length, untrimmed; accented letters
    // are upper-cased too, as the database's UPPER does.
    if (!choice.search.isEmpty()) {
        const QString percent = QStringLiteral("%");
        sql.lines << QStringLiteral("AND (UPPER(NomeUtilizador) LIKE :PAR_NOME_UT ) ");
        // The search is upper-cased with the current locale and wrapped in percent signs: typing
        // "ana" binds %ANA%.
        sql.bind(QStringLiteral("PAR_NOME_UT"),
                 QVariant::fromValue(db::LikePattern{percent + QLocale().toUpper(choice.search) + percent}));
    }
    // Order 0 sorts by the upper-cased name and 1 by id; appendOrder adds the direction.
    sqllines::appendOrder(sql,
                          {QStringLiteral(" Order By UPPER(NomeUtilizador)"), QStringLiteral(" Order By IdRegUtiliz")},
                          choice.order, choice.descending);
    return sql;
}

QString stateText(const QVariant &state)
{
    if (state.isNull())
        return {};
    // A null state returns empty text before toInt could turn it into 0 and show "fora serv.".
    switch (state.toInt()) {
    case 0: return QStringLiteral("fora serv.");
    case 1: return QStringLiteral("serviço");
    case 2: return QStringLiteral("admnistrador");
    default: return {};
    }
}

}   // namespace users
