#pragma once

// The route-definition listing ("ListagemDefRoteiros.xls"): the installation's
// active equipment, floors together, then by type and code, from which routes
// are planned (columns 5 to 7 are left for that). Polls the cancel flag before
// each row.

#include "reports/logic/ReportDefinition.h"

namespace reports {

ReportDefinition routeDefinitionListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                        InstallationNow installationNow);

}   // namespace reports
