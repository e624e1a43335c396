#pragma once

// The routes of the current inspection form in the configuration window.

#include "logic/SqlLines.h"

namespace db {
class Connection;
}

namespace works {

// The routes list while no form is current: no rows.
sqllines::SqlLines noRoutesSql();

// What the routes list is built from.
struct RoutesChoice {
    qint32 installation = 0;
    qint64 form = 0;       // IdRegVst of the current form, 0 when the forms list is empty
    QString description;   // EdDesigRot
    int order = 0;         // CBFiltroRoteiros: 0 position, 1 id., 2 inactive routes by position
    bool descending = false;
};
sqllines::SqlLines routesListSql(const RoutesChoice &choice);

// The route's entries, then the route itself.
QStringList routeRemovalStatements(qint64 idRegRt);
// Runs them in one transaction; an entry another desk adds to the route
// meanwhile goes with the rest. Throws db::DbError.
void removeRoute(db::Connection &connection, qint64 idRegRt);

}   // namespace works
