/*
 * Executes each statement in turn on one script inside one transaction, and reaches the commit
 * only after every statement has run.
 */
#include "logic/StatementBatch.h"

#include "db/Script.h"

namespace sqllines {

void runInOneTransaction(db::Connection &connection, const QStringList &statements)
{
    db::Transaction transaction(connection);
    db::Script script(&connection);
    for (const QString &statement : statements) {
        script.setSql(statement);
        script.execute();
    }
    transaction.commit();
}

}   // namespace sqllines
