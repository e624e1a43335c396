#pragma once

// The yearly works analysis ("RelObrasAnual.xls"): for each of the last twelve
// months the works answers, those left as open non-conformity, their percentage
// and the works running in the month; over the twelve months the works questions
// most often left open, most frequent first. Sheet 1 carries the header, sheet 2
// the figures.
//
// Cancel: the counting stops before its next month and the writing of the
// months before its next column; the frequency list is always written.

#include "reports/logic/AnalysisRun.h"

namespace analyses {

inline constexpr char kWorksYearTemplate[] = "RelObrasAnual.xls";
inline constexpr char kWorksYearPrefix[] = "RelatObrasAnual_";

void analyseWorksYear(xls::Workbook &book, const AnalysisRun &run);

}   // namespace analyses
