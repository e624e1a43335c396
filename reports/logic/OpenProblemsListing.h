#pragma once

// The listing of equipment with open problems ("EquipProbVistorias.xls"):
// every active item of the installation whose last inspection left open
// problems, by type and then floor, each followed by one row per open answer
// of that inspection with its question's text. Polls the cancel flag before
// each equipment row and before each question row.
//
// Two statements whatever the number of items: the items, then the open
// answers of the last inspections of the installation's items, all at once;
// each item's question rows are then found in memory.

#include "reports/logic/ReportDefinition.h"

namespace reports {

// A question text longer than this doubles its row's height.
inline constexpr int kQuestionLineCharacters = 64;

sqllines::SqlLines openProblemEquipmentSql(qint32 installationId);
// The open answers, with their questions, of the last inspection of each
// active item of the installation, each item's in the order they were recorded.
sqllines::SqlLines lastInspectionsOpenQuestionsSql(qint32 installationId);

// The item row of the items statement's current record at `row` (a copy of model row 6).
void writeProblemItemRow(xls::Workbook &book, int row, const db::Query &items);
// A question row at `row` (a copy of model row 8), twice as high for a long question.
void writeQuestionRow(xls::Workbook &book, int row, const QString &question);

ReportDefinition openProblemsListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                     InstallationNow installationNow);

}   // namespace reports
