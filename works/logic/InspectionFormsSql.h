#pragma once

// The inspection forms of the configuration window: the equipment types its
// choosers offer, the forms list, and the statements that remove a form.

#include "logic/SqlLines.h"

namespace db {
class Connection;
}

namespace works {

// The installation's equipment types, in the server's order (the choosers take
// the first 50).
sqllines::SqlLines installationTypesSql(qint32 installation);
inline constexpr int kMaxTypeChoices = 50;

// What the forms list is built from.
struct FormsChoice {
    qint32 installation = 0;
    QString description;   // EdDesigVst
    int order = 0;         // CBFiltroVistorias: 0 position, 1 id., 2 inactive forms by position
    bool descending = false;
};
sqllines::SqlLines formsListSql(const FormsChoice &choice);

// The form's route entries, its routes, then the form itself.
QStringList formRemovalStatements(qint64 idRegVst);
// Runs them in one transaction; an entry or route another desk adds to the
// form meanwhile goes with the rest. Throws db::DbError.
void removeForm(db::Connection &connection, qint64 idRegVst);

}   // namespace works
