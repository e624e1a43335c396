/*
 * Builds the route-definition listing report. The fill step reopens the shared equipment query for
 * the installation current at fill time. It then adds one sheet row per record until the records
 * end or the user cancels. Everything else about the report comes from `listingReport`.
 */
#include "reports/logic/RouteDefinitionListing.h"

#include "reports/logic/CellWrites.h"
#include "reports/logic/EquipmentSql.h"
#include "xls/Workbook.h"

namespace reports {

namespace {

using As = reportcells::ListingColumn::As;

// Maps sheet column numbers to query fields and to how each is written. Columns not named here
// keep whatever the copied template row holds.
const std::vector<reportcells::ListingColumn> columns = {
    {1, QStringLiteral("IdRegEq"), As::Number}, {2, QStringLiteral("DataUltVist"), As::Date},
    {3, QStringLiteral("CodEquip"), As::Text},  {4, QStringLiteral("Piso"), As::Text},
    {8, QStringLiteral("DesigEq"), As::Text},   {9, QStringLiteral("CodFab"), As::Text}};

void fillRouteDefinition(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                         const LoopHooks &hooks)
{
    db::Query &items = q.MSVistorias;
    // `installationNow` is called here, when the report is filled, so the query uses the
    // installation current at that moment.
    sqllines::reopen(items, activeEquipmentByFloorSql(installationNow()));
    int row = 7;
    for (items.first(); !items.eof(); items.next()) {
        // The check comes before the row is added, so the rows already written stay in the
        // workbook when the user cancels.
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        // Row 6 is the template row, copied for every record; data starts at row 7 and moves down
        // one row per record.
        book.insertAndCopyRows(6, 6, row, 1);
        writeColumns(book, row, items, columns);
        ++row;
    }
}

}   // namespace

ReportDefinition routeDefinitionListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                        InstallationNow installationNow)
{
    return listingReport({QStringLiteral("ListagemDefRoteiros.xls"),
                          QStringLiteral("RelatDefRot_"),
                          2,
                          QStringLiteral("DEFINIÇÃO DE ROTEIROS - "),
                          {{6, 1}}},
                         queries, installationLabel, today, std::move(installationNow), fillRouteDefinition);
}

}   // namespace reports
