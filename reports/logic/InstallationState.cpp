#include "reports/logic/InstallationState.h"

#include "reports/logic/CellWrites.h"
#include "reports/logic/EquipmentSql.h"
#include "xls/Workbook.h"

#include <QHash>
#include <algorithm>

namespace reports {

namespace {

struct ValidityDates {
    QDateTime lastDone;   // DataValidAnt
    QDateTime expiry;     // DataValidade
};

using As = reportcells::ListingColumn::As;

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

using ValidityKey = std::pair<qint64, qint32>;   // IdRegEq, process

// The first record of each item and process, in query order, as a key search finds it.
QHash<ValidityKey, ValidityDates> validityByItem(db::Query &records)
{
    QHash<ValidityKey, ValidityDates> found;
    for (records.first(); !records.eof(); records.next()) {
        const ValidityKey key{records.asInt(QStringLiteral("ApEqVal")),
                              qint32(records.asInt(QStringLiteral("ApProcVal")))};
        if (!found.contains(key))
            found.insert(key,
                         {records.asDateTime(QStringLiteral("DataValidAnt")),
                          records.asDateTime(QStringLiteral("DataValidade"))});
    }
    return found;
}

// Writes the item's processes; true when an expiry date has passed.
bool writeProcesses(xls::Workbook &book, int row, qint64 equipId, const QHash<ValidityKey, ValidityDates> &validity)
{
    bool expired = false;
    for (const StateProcessColumns &p : stateProcessColumns()) {
        const auto found = validity.constFind({equipId, p.process});
        if (found == validity.cend())
            continue;
        textCell(book, row, p.labelCol, p.label);
        dateCell(book, row, p.labelCol + 1, found->lastDone);
        // A record without an expiry date has nothing that can pass.
        if (found->expiry.isValid() && QDateTime::currentDateTime() > found->expiry) {
            paintExpired(book, row, p.labelCol + 2);
            expired = true;
        }
        dateCell(book, row, p.labelCol + 2, found->expiry);
    }
    return expired;
}

bool hasOpenProblems(db::Query &query, qint64 equipId)
{
    sqllines::reopen(query, itemOpenProblemsSql(equipId));
    const bool open = !query.isEmpty();
    query.close();
    return open;
}

RouteTexts itemRoutes(db::Query &query, qint64 equipId)
{
    sqllines::reopen(query, itemRouteEntriesSql(equipId));
    std::vector<std::pair<qint64, qint64>> entries;
    for (query.first(); !query.eof(); query.next())
        entries.emplace_back(query.asInt(QStringLiteral("ApIdVistER")), query.asInt(QStringLiteral("ApIdRotER")));
    query.close();
    return routeTexts(std::move(entries));
}

void fillInstallationState(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                           const LoopHooks &hooks)
{
    db::Query &items = q.MSVistorias;
    sqllines::reopen(items, activeEquipmentByFloorSql(installationNow()));
    sqllines::reopen(q.MSQuest, installationValiditySql(installationNow()));
    const QHash<ValidityKey, ValidityDates> validity = validityByItem(q.MSQuest);
    int row = kStateFirstRow;
    for (items.first(); !items.eof(); items.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        const qint64 id = items.asInt(QStringLiteral("IdRegEq"));
        book.insertAndCopyRows(6, 6, row, 1);
        writeColumns(book, row, items, stateItemColumns());
        if (writeProcesses(book, row, id, validity))
            textCell(book, row, kStateDtCol, QStringLiteral("DT"));
        if (hasOpenProblems(q.MSEquip, id))
            textCell(book, row, kStateVstCol, QStringLiteral("VST"));
        const RouteTexts routes = itemRoutes(q.MSEquip, id);
        textCell(book, row, kStateFormsCol, routes.forms);
        textCell(book, row, kStateRoutesCol, routes.routes);
        ++row;
    }
}

}   // namespace

const std::array<StateProcessColumns, 6> &stateProcessColumns()
{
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

sqllines::SqlLines itemOpenProblemsSql(qint64 equipId)
{
    sqllines::SqlLines sql;
    sql.lines = QStringList{QStringLiteral("Select * from Equip Where IdRegEq = :PAR_ID_EQ AND ActivoEq = 1 ")}
        + openProblemsCondition();
    sql.bind(QStringLiteral("PAR_ID_EQ"), equipId);
    return sql;
}

sqllines::SqlLines itemRouteEntriesSql(qint64 equipId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from EquipRot Where ApIdEqER = :PAR_ID_EQ ")};
    sql.bind(QStringLiteral("PAR_ID_EQ"), equipId);
    return sql;
}

RouteTexts routeTexts(std::vector<std::pair<qint64, qint64>> formAndRoute)
{
    std::sort(formAndRoute.begin(), formAndRoute.end());
    RouteTexts texts;
    for (const auto &[form, route] : formAndRoute) {
        texts.forms += QString::number(form) + QLatin1Char(';');
        texts.routes += QString::number(route) + QLatin1Char(';');
    }
    return texts;
}

void paintExpired(xls::Workbook &book, int row, int col)
{
    xls::CellFormat format = book.getCellFormatDef(row, col);
    format.font.colorIndex = std::uint16_t(book.nearestColorIndex(255, 0, 0));
    book.setCellFormat(row, col, book.addFormat(format));
}

ReportDefinition installationStateListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                          InstallationNow installationNow)
{
    return listingReport({QStringLiteral("ListagemDefEquip.xls"),
                          QStringLiteral("RelatDefEquip_"),
                          1,
                          QStringLiteral("ESTADO DA INSTALAÇÃO - "),
                          {{6, 1}}},
                         queries, installationLabel, today, std::move(installationNow), fillInstallationState);
}

}   // namespace reports
