/*
 * Builds the installation-state listing. Three statements read the active items with an
 * open-problem mark, the installation's validity records and its route entries.
 * fillInstallationState turns the last two into lookups by item: a hash keyed by item and process,
 * and RowGroups over the entries. StateRows then writes one row per item from row 7 down. It
 * paints passed expiry dates through red format copies that it keeps for the whole run.
 */
#include "reports/logic/InstallationState.h"

#include "reports/logic/CellWrites.h"
#include "reports/logic/EquipmentSql.h"
#include "reports/logic/RowGroups.h"
#include "xls/Workbook.h"

#include <algorithm>

namespace reports {

namespace {

using As = reportcells::ListingColumn::As;

// Built on first use and kept. Columns 7 and 8 are left free for the DT and VST marks.
const std::vector<reportcells::ListingColumn> &stateItemColumns()
{
    static const std::vector<reportcells::ListingColumn> columns = {
        {1, QStringLiteral("IdRegEq"), As::Number},     {2, QStringLiteral("NomeTpEq"), As::Text},
        {3, QStringLiteral("DataUltVist"), As::Date},   {4, QStringLiteral("CodEquip"), As::Text},
        {5, QStringLiteral("Piso"), As::Text},          {6, QStringLiteral("DesigEq"), As::Text},
        {9, QStringLiteral("IdPosPlanta"), As::Number}, {10, QStringLiteral("IdFicha"), As::Number},
        {11, QStringLiteral("CodFab"), As::Text}};
    return columns;
}

// Gives the (form, route) pair of each of the item's entries, read by row number; the result is
// empty when the item is on no route.
std::vector<std::pair<qint64, qint64>> entriesOf(const db::Query &entries, const RowGroups &byItem, qint64 equipId)
{
    std::vector<std::pair<qint64, qint64>> formAndRoute;
    for (const int row : byItem.of(equipId))
        formAndRoute.emplace_back(entries.value(row, QStringLiteral("ApIdVistER")).toLongLong(),
                                  entries.value(row, QStringLiteral("ApIdRotER")).toLongLong());
    return formAndRoute;
}

void fillInstallationState(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                           const LoopHooks &hooks)
{
    db::Query &items = q.MSVistorias;
    db::Query &entries = q.MSRoteiros;
    sqllines::reopenTogether({{&items, stateItemsSql(installationNow())},
                              {&q.MSQuest, installationValiditySql(installationNow())},
                              {&entries, installationRouteEntriesSql(installationNow())}});
    // Built before StateRows, which holds a reference to it for every row.
    const StateValidity validity = validityByItem(q.MSQuest);
    // Groups the entries by item id, so each item's forms and routes are found without one
    // statement per item.
    const RowGroups entriesByItem(entries, QStringLiteral("ApIdEqER"));
    StateRows rows(book, validity);
    int row = kStateFirstRow;
    for (items.first(); !items.eof(); items.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        const qint64 id = items.asInt(QStringLiteral("IdRegEq"));
        // kOpenProblemsMark is the CASE column that stateItemsSql adds: 1 when the open-problems
        // test holds for the item, else 0.
        rows.write(row, items, id, items.asInt(kOpenProblemsMark) == 1,
                   routeTexts(entriesOf(entries, entriesByItem, id)));
        ++row;
    }
}

}   // namespace

const std::array<StateProcessColumns, 6> &stateProcessColumns()
{
    // Each process writes its label at labelCol and its two dates in the next two columns, so
    // process 1 fills columns 17, 18 and 19.
    static const std::array<StateProcessColumns, 6> columns = {{
        {1, QStringLiteral("CO2(6m)"), 17},
        {2, QStringLiteral("PQS/AP/E(12m)"), 20},
        {3, QStringLiteral("5a(Ext. Tst hidr.)"), 23},
        {4, QStringLiteral("12m(Hid.Tst hidr.)"), 20},
        {5, QStringLiteral("1m(PCF)"), 14},
        {6, QStringLiteral("6m(SPK)"), 17},
    }};
    return columns;
}

sqllines::SqlLines installationValiditySql(qint32 installationId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from EquipProcVal Where "), QStringLiteral("ApIdInstVal = :PAR_ID_INST ")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

sqllines::SqlLines stateItemsSql(qint32 installationId)
{
    // Returns the active items in floor order, plus the open-problems test turned into 1 or 0
    // under kOpenProblemsMark.
    return activeEquipmentByFloorSql(
        installationId,
        QStringList{QStringLiteral("CASE WHEN ")} + openProblemsTest()
            + QStringList{QStringLiteral(" THEN 1 ELSE 0 END AS ") + kOpenProblemsMark + QStringLiteral(" ")});
}

sqllines::SqlLines installationRouteEntriesSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    // Selects only the three ids each row needs; the join to Equip drops the entries of inactive
    // items and of other installations.
    sql.lines = {QStringLiteral("Select ApIdEqER, ApIdVistER, ApIdRotER from EquipRot, Equip "),
                 QStringLiteral("Where ApIdEqER = IdRegEq AND ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST ")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

StateValidity validityByItem(db::Query &records)
{
    StateValidity found;
    for (records.first(); !records.eof(); records.next()) {
        const std::pair<qint64, qint32> key{records.asInt(QStringLiteral("ApEqVal")),
                                            qint32(records.asInt(QStringLiteral("ApProcVal")))};
        // Keeps the first record met for each (item, process) and skips later duplicates, so the
        // statement's order decides which dates show.
        if (!found.contains(key))
            found.insert(key,
                         {records.asDateTime(QStringLiteral("DataValidAnt")),
                          records.asDateTime(QStringLiteral("DataValidade"))});
    }
    return found;
}

RouteTexts routeTexts(std::vector<std::pair<qint64, qint64>> formAndRoute)
{
    // Pairs sort by form, then route: entries (3,9), (1,4) and (3,2) give forms "1;3;3;" and
    // routes "4;2;9;".
    std::sort(formAndRoute.begin(), formAndRoute.end());
    RouteTexts texts;
    for (const auto &[form, route] : formAndRoute) {
        texts.forms += QString::number(form) + QLatin1Char(';');
        texts.routes += QString::number(route) + QLatin1Char(';');
    }
    return texts;
}

void StateRows::write(int row, const db::Query &items, qint64 equipId, bool openProblems, const RouteTexts &routes)
{
    // Copies model row 6 into `row` before the item's cells are written over it.
    m_book.insertAndCopyRows(6, 6, row, 1);
    writeColumns(m_book, row, items, stateItemColumns());
    // DT is written only when at least one of the item's processes has passed its expiry date.
    if (writeProcesses(row, equipId))
        textCell(m_book, row, kStateDtCol, QStringLiteral("DT"));
    if (openProblems)
        textCell(m_book, row, kStateVstCol, QStringLiteral("VST"));
    textCell(m_book, row, kStateFormsCol, routes.forms);
    textCell(m_book, row, kStateRoutesCol, routes.routes);
}

bool StateRows::writeProcesses(int row, qint64 equipId)
{
    bool expired = false;
    for (const StateProcessColumns &p : stateProcessColumns()) {
        // When there is no record for this item and process, its three columns stay as copied from
        // the model row.
        const auto found = m_validity.constFind({equipId, p.process});
        if (found == m_validity.cend())
            continue;
        textCell(m_book, row, p.labelCol, p.label);
        dateCell(m_book, row, p.labelCol + 1, found->lastDone);
        // A record without an expiry date has nothing that can pass.
        if (found->expiry.isValid() && QDateTime::currentDateTime() > found->expiry) {
            // Painted before the date is written: a written cell keeps its format, so the date
            // lands in the red copy.
            paintExpired(row, p.labelCol + 2);
            expired = true;
        }
        dateCell(m_book, row, p.labelCol + 2, found->expiry);
    }
    return expired;
}

void StateRows::paintExpired(int row, int col)
{
    const int format = m_book.cellFormatIndex(row, col);
    // The red copy is keyed by the cell's current format, so cells sharing a format share one
    // added format.
    auto red = m_redCopy.constFind(format);
    if (red == m_redCopy.cend()) {
        xls::CellFormat copy = m_book.getCellFormatDef(row, col);
        // The font takes a palette index, so red is the palette entry nearest to (255, 0, 0).
        copy.font.colorIndex = std::uint16_t(m_book.nearestColorIndex(255, 0, 0));
        red = m_redCopy.insert(format, m_book.addFormat(copy));
    }
    m_book.setCellFormat(row, col, *red);
}

ReportDefinition installationStateListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                          InstallationNow installationNow)
{
    // The title goes in column 1, and model row 6 is removed before saving.
    return listingReport({QStringLiteral("ListagemDefEquip.xls"),
                          QStringLiteral("RelatDefEquip_"),
                          1,
                          QStringLiteral("ESTADO DA INSTALAÇÃO - "),
                          {{6, 1}}},
                         queries, installationLabel, today, std::move(installationNow), fillInstallationState);
}

}   // namespace reports
