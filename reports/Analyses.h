#pragma once

// The three analyses of the reports window: the yearly works analysis, the
// yearly safety analysis and the 31-day safety report, each a two-sheet
// workbook run through the window's protocol (TFGestaoRelatorios::runReport).

class TFGestaoRelatorios;

namespace reports {

void worksYearlyAnalysis(TFGestaoRelatorios &window);
void safetyYearlyAnalysis(TFGestaoRelatorios &window);
void safety31DayReport(TFGestaoRelatorios &window);

}   // namespace reports
