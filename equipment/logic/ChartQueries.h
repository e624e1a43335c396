#pragma once

// What the charts page of the equipment window counts: the validity records
// of the window's type that are valid and expired at a moment (the pie), and
// the statement of its 15-day chart of inspected equipment.

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace db {
class Query;
}

namespace equipment {

// The pie's statement: records still valid at :PAR_DT_VAL, or already expired.
QStringList validityCountLines(bool valid);

struct ValidityCounts {
    qint64 valid = 0;     // DataValidade at or after the moment
    qint64 expired = 0;   // DataValidade before it
};

// Counts the validity records of the active equipment of `type` in the
// installation, each count against the moment `now` gives when it runs.
ValidityCounts countValidity(db::Query &query, qint32 installationId, qint32 type,
                             const std::function<QDateTime()> &now);

// The 15-day chart's count statement: active equipment of the window's type
// (:PAR_TPEQJ) in the installation (:PAR_ID_INST) by last-inspection moment.
QStringList inspectedEquipmentLines();

}   // namespace equipment
