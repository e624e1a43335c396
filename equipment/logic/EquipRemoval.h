#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace equipment {

// The statements that remove one equipment: the rows that depend on it first
// (validity records, places on routes, photographs, answers), the equipment last.
QStringList equipRemovalStatements(qint64 idRegEq);

// Runs them in one transaction: either all of them take effect or, when one
// fails, none does and the error (db::DbError) reaches the caller. An answer
// or photograph the field client writes meanwhile goes with the rest.
void removeEquipment(db::Connection &connection, qint64 idRegEq);

}   // namespace equipment
