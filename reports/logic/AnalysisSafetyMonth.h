#pragma once

// The 31-day safety report ("RelSegMensal.xls"): for today and the 30 days
// before it, and for each of the ten equipment types, the inspections of the
// installation, counted as distinct inspection stamps among the answers to the
// type's questions (found by the fixed question-id ranges below). Sheet 1
// carries the header, sheet 2 one row per day from row 3 (today) to row 33.
//
// Cancel: polled before each type and before each day; every day is labelled
// before the first count, so a cancelled run still has all 31 labels.

#include "reports/logic/AnalysisRun.h"

#include <QDate>
#include <array>

namespace analyses {

inline constexpr char kSafetyMonthTemplate[] = "RelSegMensal.xls";
inline constexpr char kSafetyMonthPrefix[] = "RelatSegMensal_";

// The question ids of each equipment type (index 0 is type 1).
struct QuestionIds {
    quint16 first;
    quint16 last;
};
inline constexpr std::array<QuestionIds, 10> kTypeQuestions = {
    {{1, 13}, {14, 23}, {24, 26}, {27, 29}, {30, 32}, {33, 33}, {34, 36}, {37, 39}, {40, 43}, {44, 45}}};

// Day and month, two digits each, joined by "/" ("05/03").
QString dayLabel(const QDate &day);

void analyseSafetyMonth(xls::Workbook &book, const AnalysisRun &run);

}   // namespace analyses
