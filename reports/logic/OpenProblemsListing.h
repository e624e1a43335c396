#pragma once

// The listing of equipment with open problems ("EquipProbVistorias.xls"):
// every active item of the installation whose last inspection left open
// problems, by type and then floor, each followed by one row per open answer
// of that inspection with its question's text. Polls the cancel flag before
// each equipment row and before each question row.

#include "reports/logic/ReportDefinition.h"

namespace reports {

// A question text longer than this doubles its row's height.
inline constexpr int kQuestionLineCharacters = 64;

sqllines::SqlLines openProblemEquipmentSql(qint32 installationId);
sqllines::SqlLines openQuestionsSql(qint64 equipId, const QDateTime &lastInspection);

ReportDefinition openProblemsListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                     InstallationNow installationNow);

}   // namespace reports
