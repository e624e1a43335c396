/*
 * Builds listing definitions and runs a definition into a workbook. listingReport packs the
 * settings, header and a fill closure into a definition. writeReport opens the template, writes
 * the header, runs the fill, finishes and saves.
 */
#include "reports/logic/ReportDefinition.h"

#include "logic/WorkbookPath.h"
#include "xls/Workbook.h"

namespace reports {

void ReportQueries::closeAll()
{
    for (db::Query *query : {&MSGraf, &MSQuest, &MSVistorias, &MSRoteiros, &MSEquip})
        query->close();
}

std::vector<reportcells::Cell> listingHeader(int col, const QString &title, const QDate &today)
{
    return {{1, col, title}, {3, col, today.toString(QStringLiteral("dd.MM.yyyy"))}};
}

ReportDefinition listingReport(const ListingSettings &settings, ReportQueries &queries,
                               const QString &installationLabel, const QDate &today, InstallationNow installationNow,
                               ListingFill fill)
{
    ReportDefinition report;
    report.templateFile = settings.templateFile;
    report.namePrefix = settings.namePrefix;
    report.header = listingHeader(settings.titleCol, settings.title + installationLabel, today);
    report.modelRowsDeleted = settings.modelRowsDeleted;
    // The closure holds `queries` by reference, so the ReportQueries must outlive the definition.
    // installationNow is moved in and called only when the fill runs.
    report.fill = [&queries, installationNow = std::move(installationNow),
                   fill](xls::Workbook &book, const LoopHooks &hooks) { fill(book, queries, installationNow, hooks); };
    return report;
}

void writeHeader(xls::Workbook &book, const std::vector<reportcells::Cell> &header)
{
    for (const reportcells::Cell &cell : header)
        reportcells::setText(book, cell.row, cell.col, cell.value);
}

void writeReport(const ReportDefinition &report, const QString &templatePath, const QString &target,
                 const LoopHooks &hooks)
{
    xls::Workbook book;
    book.open(workbookPath(templatePath));
    book.setActiveSheet(1);
    writeHeader(book, report.header);
    if (report.fill)
        report.fill(book, hooks);
    // Runs after the fill, because the fill copies the model rows; deleting them earlier would
    // leave nothing to copy.
    reportcells::beforeSaving(book, report.modelRowsDeleted, report.twoSheets);
    book.save(workbookPath(target));
}

}   // namespace reports
