#pragma once

// The photographs of one owner (an equipment in FotosVst, a work in FotosObr)
// as the photos page lists and shows them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {
class Query;
}

namespace photolist {

// Builds and binds the photo list of `ownerId` in `table`: only the photos
// stamped exactly (milliseconds included) with the owner's last inspection,
// or all of them when `allInspections`. A last inspection that was never set
// (null) binds as the zero moment, which no photo carries.
void setPhotoListSql(db::Query &query, const QString &table, bool allInspections, qint64 ownerId,
                     const QVariant &lastInspection);

// The moment an unset date-time stands for: 30.12.1899 00:00:00.000.
QDateTime zeroMoment();

}   // namespace photolist
