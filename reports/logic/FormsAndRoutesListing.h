#pragma once

// The listing of inspection forms with their routes and route equipment
// ("ListagemVistorias.xls"): a tree of rows, each level in its own columns:
// every active form, below it each of its active routes, below each route its
// active equipment in route order. Each level polls the cancel flag once per
// record; no row is written after the flag was seen.

#include "reports/logic/ReportDefinition.h"

namespace reports {

sqllines::SqlLines activeFormsSql(qint32 installationId);
sqllines::SqlLines activeRoutesSql(qint64 formId);
sqllines::SqlLines activeRouteEquipmentSql(qint64 routeId);

ReportDefinition formsAndRoutesListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                       InstallationNow installationNow);

}   // namespace reports
