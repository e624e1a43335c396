#include "works/logic/WorksRemoval.h"

#include "logic/RemovalCascade.h"

namespace works {

QStringList workRemovalStatements(qint64 idRegObr)
{
    const QString id = QString::number(idRegObr);
    return {QStringLiteral("Delete from HistorialObr where ApObra = ") + id,
            QStringLiteral("Delete from Obras where IdRegObr = ") + id};
}

void removeWork(db::Connection &connection, qint64 idRegObr)
{
    removal::runInOneTransaction(connection, workRemovalStatements(idRegObr));
}

}   // namespace works
