#include "reports/logic/FormsAndRoutesListing.h"

#include "reports/logic/CellWrites.h"
#include "xls/Workbook.h"

namespace reports {

namespace {

using As = reportcells::ListingColumn::As;

constexpr int kModelRow = 6;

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

// One copy of the model row at `row` with the record's cells; the next row.
int writeRow(xls::Workbook &book, int row, const db::Query &record,
             const std::vector<reportcells::ListingColumn> &columns)
{
    book.insertAndCopyRows(kModelRow, kModelRow, row, 1);
    writeColumns(book, row, record, columns);
    return row + 1;
}

void fillFormsAndRoutes(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                        const LoopHooks &hooks)
{
    db::Query &forms = q.MSVistorias;
    db::Query &routes = q.MSRoteiros;
    db::Query &equipment = q.MSEquip;
    sqllines::reopen(forms, activeFormsSql(installationNow()));
    int row = kModelRow + 1;
    for (forms.first(); !forms.eof(); forms.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Vistoria:") + forms.asString(QStringLiteral("DesigVst")));
        row = writeRow(book, row, forms, formColumns);
        sqllines::reopen(routes, activeRoutesSql(forms.asInt(QStringLiteral("IdRegVst"))));
        for (routes.first(); !routes.eof(); routes.next()) {
            hooks.progress(QStringLiteral("Roteiro:") + routes.asString(QStringLiteral("DesigRot")));
            if (hooks.cancelled())
                break;
            row = writeRow(book, row, routes, routeColumns);
            sqllines::reopen(equipment, activeRouteEquipmentSql(routes.asInt(QStringLiteral("IdRegRt"))));
            for (equipment.first(); !equipment.eof(); equipment.next()) {
                hooks.progress(QStringLiteral("Equipamento:") + equipment.asString(QStringLiteral("DesigEq")));
                if (hooks.cancelled())
                    break;
                row = writeRow(book, row, equipment, equipmentColumns);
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

sqllines::SqlLines activeRoutesSql(qint64 formId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from Roteiro "),
                 QStringLiteral("Where ActivoRt = 1 AND ApIdVistRt = :PAR_ID_VIST "), QStringLiteral("Order By Pos")};
    sql.bind(QStringLiteral("PAR_ID_VIST"), formId);
    return sql;
}

sqllines::SqlLines activeRouteEquipmentSql(qint64 routeId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from EquipRot, Equip "),
                 QStringLiteral("Where ApIdRotER = :PAR_ID_ROTEIRO AND "),
                 QStringLiteral("IdRegEq = ApIdEqER AND ActivoEq = 1 "), QStringLiteral("Order By PosER ")};
    sql.bind(QStringLiteral("PAR_ID_ROTEIRO"), routeId);
    return sql;
}

ReportDefinition formsAndRoutesListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                       InstallationNow installationNow)
{
    return listingReport({QStringLiteral("ListagemVistorias.xls"),
                          QStringLiteral("RelatVistorias_"),
                          8,
                          QStringLiteral("VISTORIAS E ROTEIROS - "),
                          {{kModelRow, 1}}},
                         queries, installationLabel, today, std::move(installationNow), fillFormsAndRoutes);
}

}   // namespace reports
