#include "reports/Analyses.h"

#include "reports/GestaoRelatorios.h"
#include "reports/logic/AnalysisSafetyMonth.h"
#include "reports/logic/AnalysisSafetyYear.h"
#include "reports/logic/AnalysisWorksYear.h"

#include <QDateTime>

namespace reports {

namespace {

using Analysis = void (*)(xls::Workbook &, const analyses::AnalysisRun &);

// A two-sheet analysis through the window's protocol. The analysis writes its
// own header (its periods come from the month tables it makes after the save
// dialog) and counts on the window's MSGraf and MSQuest, bound to the chooser's
// installation of the moment; its titles name the installation of the window.
void runAnalysis(TFGestaoRelatorios &window, const char *templateFile, const char *prefix, Analysis analysis)
{
    ReportDefinition report;
    report.templateFile = QString::fromLatin1(templateFile);
    report.namePrefix = QString::fromLatin1(prefix);
    report.spacedMoment = false;
    report.twoSheets = true;
    report.fill = [&window, analysis](xls::Workbook &book, const LoopHooks &hooks) {
        analyses::AnalysisRun run;
        run.MSGraf = &window.queries.MSGraf;
        run.MSQuest = &window.queries.MSQuest;
        run.installationId = [&window] { return window.installationNow(); };
        run.installationName = window.installationLabel();
        run.cMeses = TFGestaoRelatorios::cMeses;
        run.clock = [] { return QDateTime::currentDateTime(); };
        run.progress = hooks.progress;
        run.cancelled = hooks.cancelled;
        analysis(book, run);
    };
    window.runReport(report);
}

}   // namespace

void worksYearlyAnalysis(TFGestaoRelatorios &window)
{
    runAnalysis(window, analyses::kWorksYearTemplate, analyses::kWorksYearPrefix, analyses::analyseWorksYear);
}

void safetyYearlyAnalysis(TFGestaoRelatorios &window)
{
    runAnalysis(window, analyses::kSafetyYearTemplate, analyses::kSafetyYearPrefix, analyses::analyseSafetyYear);
}

void safety31DayReport(TFGestaoRelatorios &window)
{
    runAnalysis(window, analyses::kSafetyMonthTemplate, analyses::kSafetyMonthPrefix, analyses::analyseSafetyMonth);
}

}   // namespace reports
