#pragma once

// The protocol every workbook report of the reports window follows: the export
// frame with this window's rules. No empty-source check (a report always
// produces a workbook); the save dialog, then the progress window, the template
// with sheet 1 active and the header cells, then the report's loops; the
// progress window freed and the window's queries closed however they end; the
// model rows deleted (or sheet 1 made active again), the workbook saved and
// opened, also after a cancel. One report runs at a time in the whole program,
// and the window cannot be closed while its report runs.

#include "logic/WindowContext.h"
#include "reports/logic/ReportDefinition.h"

class QWidget;

namespace reports {

// Runs `report` from its button's click on `window`. Errors propagate to the
// click's guard once the progress window is gone and the queries are closed;
// nothing is saved or opened then, and a file of the chosen name stays as it was.
void runReport(QWidget *window, const WindowContext &context, ReportQueries &queries, const ReportDefinition &report);

}   // namespace reports
