/*
 * Turns a report definition into an export-frame member and hands it to exportframe::run, which
 * drives the whole report. The member's callbacks wrap the definition's header and fill and the
 * window's queries.
 */
#include "reports/ReportRun.h"

#include "widgets/ExportFrame.h"

namespace reports {

void runReport(QWidget *window, const WindowContext &context, ReportQueries &queries, const ReportDefinition &report)
{
    exportframe::ExportMember member;
    member.window = window;
    member.family = exportframe::Family::Reports;
    member.templateFile = report.templateFile;
    member.namePrefix = report.namePrefix;
    member.moment = report.spacedMoment ? exportframe::Moment::Spaced : exportframe::Moment::Compact;
    member.pollsCancel = true;
    // The lambdas capture report and queries by reference, so both must outlive every call of
    // these callbacks.
    member.header = [&report](exportframe::Run &run) { writeHeader(run.book(), report.header); };
    member.fill = [&report](exportframe::Run &run) {
        // A definition without a fill gets a workbook with only the template and header cells.
        if (report.fill)
            report.fill(run.book(),
                        {[&run](const QString &text) { run.progress(text); }, [&run] { return run.cancelled(); }});
    };
    member.rowsDeletedAtEnd = report.modelRowsDeleted;
    member.twoSheets = report.twoSheets;
    member.closeQueries = [&queries] { queries.closeAll(); };
    exportframe::run(member, context);
}

}   // namespace reports
