/*
 * Runs the statements in list order through one reused script. Leaving before commit, as when
 * execute throws, leaves the transaction uncommitted.
 */
#include "logic/RemovalCascade.h"

#include "db/Script.h"

namespace removal {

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

}   // namespace removal
