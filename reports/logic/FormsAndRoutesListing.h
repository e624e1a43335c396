#pragma once

// The listing of inspection forms with their routes and route equipment
// ("ListagemVistorias.xls"): a tree of rows, each level in its own columns:
// every active form, below it each of its active routes, below each route its
// active equipment in route order. Each level polls the cancel flag once per
// record; no row is written after the flag was seen.
//
// Three statements whatever the size of the tree: the forms, then the active
// routes of those forms and the active equipment of those routes, each level
// read once for the whole installation and found in memory per record.

#include "reports/logic/ReportDefinition.h"

namespace reports {

sqllines::SqlLines activeFormsSql(qint32 installationId);
// The active routes of the installation's active forms, each form's in `Pos` order.
sqllines::SqlLines activeFormsRoutesSql(qint32 installationId);
// The route entries of active equipment on those routes, each route's in `PosER` order.
sqllines::SqlLines activeRoutesEquipmentSql(qint32 installationId);

// The levels of the tree, each written in its own columns.
enum class TreeLevel { Form, Route, Equipment };
// A copy of the model row at `row` with the cells of the current record of
// `record` at its level; returns the next row.
int writeTreeRow(xls::Workbook &book, int row, const db::Query &record, TreeLevel level);

ReportDefinition formsAndRoutesListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                       InstallationNow installationNow);

}   // namespace reports
