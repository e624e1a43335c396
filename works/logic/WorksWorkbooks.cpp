/*
 * Describes the works workbooks. It gives the listing's six columns, each with how its cell is
 * written, and the inspection sheet layout, filled from the works query's current row with the
 * installation label and a given day.
 */
#include "works/logic/WorksWorkbooks.h"

#include "db/Query.h"

namespace works {

namespace {
using As = reportcells::ListingColumn::As;
}

std::vector<reportcells::ListingColumn> worksListingColumns()
{
    return {{1, QStringLiteral("IdRegObr"), As::Number}, {2, QStringLiteral("NomeObr"), As::Text},
            {3, QStringLiteral("Piso"), As::Text},       {4, QStringLiteral("DataUltVist"), As::Date},
            {5, QStringLiteral("DataInicio"), As::Date}, {6, QStringLiteral("DataFim"), As::Date}};
}

reportcells::SheetLayout sheetLayout(const db::Query &works, const QString &installation, const QDate &today)
{
    // A null date gives an empty cell instead of a formatted null value.
    auto day = [&works](const char *name) {
        const QString field = QString::fromLatin1(name);
        return works.isNull(field) ? QString() : reportcells::dateText(works.asDateTime(field));
    };
    reportcells::SheetLayout layout;
    // The header holds today's date at midnight, the installation label, and the work's name,
    // floor, start, end and last-inspection dates.
    layout.header = {
        {45, 24, reportcells::dateText(QDateTime(today, QTime()))},
        {8, 1, installation},
        {55, 3, works.asString(QStringLiteral("NomeObr"))},
        {55, 23, works.asString(QStringLiteral("Piso"))},
        {59, 3, day("DataInicio")},
        {59, 11, day("DataFim")},
        {59, 23, day("DataUltVist")},
    };
    // The work's remarks, ObsObr, go into the sheet's notes.
    layout.notes = works.asString(QStringLiteral("ObsObr"));
    layout.questionCol = 2;
    layout.dateCol = 26;
    layout.answerCol = 30;
    layout.photoReportEnd = {{73, 2}, {74, 1}};
    return layout;
}

}   // namespace works
