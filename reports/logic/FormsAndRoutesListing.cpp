/*
 * Builds the forms-and-routes listing. Three statements read the installation's active forms,
 * their active routes, and those routes' active equipment. fillFormsAndRoutes walks the forms and
 * finds each form's routes and each route's items through RowGroups built once over the other two
 * queries. Each record becomes one row through writeTreeRow, which copies model row 6 and writes
 * the record into its level's columns.
 */
#include "reports/logic/FormsAndRoutesListing.h"

#include "reports/logic/CellWrites.h"
#include "reports/logic/RowGroups.h"
#include "xls/Workbook.h"

namespace reports {

namespace {

using As = reportcells::ListingColumn::As;

// Every written row copies this row, and writing starts just below it: a form with two routes of
// one item each fills rows 7 to 11.
constexpr int kModelRow = 6;

// Forms use columns 1–2, routes 3–4 and equipment 5–13, so the tree steps from left to right.
const std::vector<reportcells::ListingColumn> formColumns = {{1, QStringLiteral("IdRegVst"), As::Number},
                                                             {2, QStringLiteral("DesigVst"), As::Text}};
const std::vector<reportcells::ListingColumn> routeColumns = {{3, QStringLiteral("IdRegRt"), As::Number},
                                                              {4, QStringLiteral("DesigRot"), As::Text}};
// The record card as text: a number stored as text in its cell.
const std::vector<reportcells::ListingColumn> equipmentColumns = {
    {5, QStringLiteral("IdRegEq"), As::Number},   {6, QStringLiteral("CodEquip"), As::Text},
    {7, QStringLiteral("Piso"), As::Text},        {8, QStringLiteral("DesigEq"), As::Text},
    {9, QStringLiteral("DataUltVist"), As::Date}, {10, QStringLiteral("IdFicha"), As::Text},
    {11, QStringLiteral("CodFab"), As::Text},     {12, QStringLiteral("IdPosPlanta"), As::Number},
    {13, QStringLiteral("Obs"), As::Text}};

void fillFormsAndRoutes(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                        const LoopHooks &hooks)
{
    db::Query &forms = q.MSVistorias;
    db::Query &routes = q.MSRoteiros;
    db::Query &equipment = q.MSEquip;
    // All three statements are bound to the installation read at this moment. The joins in the
    // route and equipment statements keep only rows under an active form of this installation.
    sqllines::reopenTogether({{&forms, activeFormsSql(installationNow())},
                              {&routes, activeFormsRoutesSql(installationNow())},
                              {&equipment, activeRoutesEquipmentSql(installationNow())}});
    // Each RowGroups indexes its query's rows by the parent id once, so a form's routes and a
    // route's items are found in memory.
    const RowGroups routesOfForm(routes, QStringLiteral("ApIdVistRt"));
    const RowGroups equipmentOfRoute(equipment, QStringLiteral("ApIdRotER"));
    int row = kModelRow + 1;
    for (forms.first(); !forms.eof(); forms.next()) {
        // Checked before the form's progress text, while the inner levels check after theirs; at
        // every level the check comes before the row is written.
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Vistoria:") + forms.asString(QStringLiteral("DesigVst")));
        row = writeTreeRow(book, row, forms, TreeLevel::Form);
        for (const int route : routesOfForm.of(forms.asInt(QStringLiteral("IdRegVst")))) {
            // Makes that route the current record, which writeTreeRow and the id lookup below
            // read.
            routes.moveTo(route);
            hooks.progress(QStringLiteral("Roteiro:") + routes.asString(QStringLiteral("DesigRot")));
            if (hooks.cancelled())
                break;
            row = writeTreeRow(book, row, routes, TreeLevel::Route);
            for (const int item : equipmentOfRoute.of(routes.asInt(QStringLiteral("IdRegRt")))) {
                equipment.moveTo(item);
                hooks.progress(QStringLiteral("Equipamento:") + equipment.asString(QStringLiteral("DesigEq")));
                // This break leaves only the equipment loop. The route loop then meets the flag
                // before its next row, and the form loop before its next form.
                if (hooks.cancelled())
                    break;
                row = writeTreeRow(book, row, equipment, TreeLevel::Equipment);
            }
        }
    }
}

}   // namespace

sqllines::SqlLines activeFormsSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from VistForm "),
                 QStringLiteral("Where ActivaVst = 1 AND ApIdInstVst = :PAR_ID_INST Order By PosVF")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

sqllines::SqlLines activeFormsRoutesSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    // The join to VistForm limits routes to active forms of this installation. IdRegRt breaks ties
    // in Pos, so each form's routes keep a fixed order once grouped.
    sql.lines = {QStringLiteral("Select Roteiro.* from Roteiro, VistForm "),
                 QStringLiteral("Where ActivoRt = 1 AND ApIdVistRt = IdRegVst "),
                 QStringLiteral("AND ActivaVst = 1 AND ApIdInstVst = :PAR_ID_INST "),
                 QStringLiteral("Order By Pos, IdRegRt")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

sqllines::SqlLines activeRoutesEquipmentSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select EquipRot.*, Equip.* from EquipRot, Equip, Roteiro, VistForm "),
                 QStringLiteral("Where ApIdRotER = IdRegRt AND ActivoRt = 1 "),
                 QStringLiteral("AND ApIdVistRt = IdRegVst AND ActivaVst = 1 AND ApIdInstVst = :PAR_ID_INST "),
                 QStringLiteral("AND IdRegEq = ApIdEqER AND ActivoEq = 1 "), QStringLiteral("Order By PosER, IdRegER")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

int writeTreeRow(xls::Workbook &book, int row, const db::Query &record, TreeLevel level)
{
    book.insertAndCopyRows(kModelRow, kModelRow, row, 1);
    writeColumns(book, row, record,
                 level == TreeLevel::Form        ? formColumns
                     : level == TreeLevel::Route ? routeColumns
                                                 : equipmentColumns);
    return row + 1;
}

ReportDefinition formsAndRoutesListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                       InstallationNow installationNow)
{
    // The title and day go in column 8, and only the model row is removed before saving.
    return listingReport({QStringLiteral("ListagemVistorias.xls"),
                          QStringLiteral("RelatVistorias_"),
                          8,
                          QStringLiteral("VISTORIAS E ROTEIROS - "),
                          {{kModelRow, 1}}},
                         queries, installationLabel, today, std::move(installationNow), fillFormsAndRoutes);
}

}   // namespace reports
