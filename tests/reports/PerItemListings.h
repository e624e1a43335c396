#pragma once

// The three listings of the reports window that read per record, as they were
// first written: the items (or forms) read once, then one statement per item
// for its open problems and its routes, per listed item for its open
// questions, per form for its routes and per route for its equipment. Each
// takes the window's definition of the listing and replaces only its reads,
// so that the workbooks they write can be compared cell for cell with those
// of the reads made once for the whole installation.

#include "reports/logic/ReportDefinition.h"

namespace peritem {

reports::ReportDefinition installationState(reports::ReportQueries &queries, const QString &installationLabel,
                                            const QDate &today, reports::InstallationNow installationNow);
reports::ReportDefinition openProblems(reports::ReportQueries &queries, const QString &installationLabel,
                                       const QDate &today, reports::InstallationNow installationNow);
reports::ReportDefinition formsAndRoutes(reports::ReportQueries &queries, const QString &installationLabel,
                                         const QDate &today, reports::InstallationNow installationNow);

}   // namespace peritem
