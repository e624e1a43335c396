#include "reports/Analyses.h"

// Placeholders until the analyses' own units take over these three bodies.

namespace reports {

void worksYearlyAnalysis(TFGestaoRelatorios &) {}

void safetyYearlyAnalysis(TFGestaoRelatorios &) {}

void safety31DayReport(TFGestaoRelatorios &) {}

}   // namespace reports
