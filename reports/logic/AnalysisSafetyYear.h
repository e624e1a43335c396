#pragma once

// The yearly safety analysis ("RelSegAnual.xls"): the equipment answers of the
// last twelve months with their open non-conformities and percentage; per
// equipment type 1 to 8 (types 9 and 10 take no part) the active equipment,
// their validity records, those expired and those expired before the end of the
// day 30 days back; the active equipment by the month of their last inspection;
// and the validity records expiring in each of the next twelve months. Sheet 1
// carries the header, sheet 2 the figures.
//
// Cancel: every step polls the flag (before each month, column or type), so a
// cancel ends the running step and every later one at its first poll.

#include "reports/logic/AnalysisRun.h"

namespace analyses {

inline constexpr char kSafetyYearTemplate[] = "RelSegAnual.xls";
inline constexpr char kSafetyYearPrefix[] = "RelatSegAnual_";

void analyseSafetyYear(xls::Workbook &book, const AnalysisRun &run);

}   // namespace analyses
