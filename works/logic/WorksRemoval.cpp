/*
 * Builds and runs the two deletes that remove a work: first its HistorialObr answers, then its
 * Obras row, both through db::runRemoval.
 */
#include "works/logic/WorksRemoval.h"

#include "db/Script.h"

namespace works {

QStringList workRemovalStatements(qint64 idRegObr)
{
    const QString id = QString::number(idRegObr);
    // Answers are deleted first, so none is left naming a deleted work.
    return {QStringLiteral("Delete from HistorialObr where ApObra = ") + id,
            QStringLiteral("Delete from Obras where IdRegObr = ") + id};
}

void removeWork(db::Connection &connection, qint64 idRegObr)
{
    db::runRemoval(connection, {QStringLiteral("HistorialObr"), QStringLiteral("Obras")},
                   workRemovalStatements(idRegObr));
}

}   // namespace works
