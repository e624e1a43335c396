/*
 * Writes the two statements of an answers grid into a db::Query from an AnswerTables description.
 * Each function first closes the query and clears its SQL, so one query object can be rebuilt on
 * every reload.
 */
#include "logic/AnswerTables.h"

#include "db/Query.h"

void setQuestionsSql(db::Query &query, const AnswerTables &tables)
{
    query.close();
    query.clearSql();
    for (const QString &line : tables.questionLines)
        query.addSql(line);
    query.addSql(tables.questionOrder);
}

void setAnswersSql(db::Query &query, const AnswerTables &tables, int rowCount, qint32 installationId, qint64 ownerId)
{
    query.close();
    query.clearSql();
    // The row limit is written into the text as a number and not bound. Only the installation and
    // owner parameters are bound, before the order line is added.
    query.addSql(QStringLiteral("Select TOP ") + QString::number(rowCount) + QStringLiteral(" * from ")
                 + tables.answerTable + QStringLiteral(" Where "));
    for (const QString &line : tables.answerLines)
        query.addSql(line);
    query.setInt(QStringLiteral("PAR_ID_INST"), installationId);
    query.setInt(tables.ownerParameter, ownerId);
    query.addSql(tables.answerOrder);
}
