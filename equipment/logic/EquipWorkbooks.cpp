/*
 * Maps equipment data to workbook cells. sheetLayout places fields of the query's current record
 * at fixed header positions and takes the notes from Obs. The listing functions choose template
 * names, file-name prefixes and column lists for the equipment and validity listings. Type 1 gets
 * its own template and three more columns; type 9 gets a fixed prefix.
 */
#include "equipment/logic/EquipWorkbooks.h"

#include "db/Query.h"

namespace equipment {

namespace {
using As = reportcells::ListingColumn::As;
}

reportcells::SheetLayout sheetLayout(const db::Query &equipment, const QString &installation, const QDate &today)
{
    // Reads a field of the current record as text, by name.
    auto field = [&equipment](const char *name) { return equipment.asString(QString::fromLatin1(name)); };
    // A null last inspection gives an empty cell instead of a formatted date.
    const QString lastInspection = equipment.isNull(QStringLiteral("DataUltVist"))
        ? QString()
        : reportcells::dateText(equipment.asDateTime(QStringLiteral("DataUltVist")));
    reportcells::SheetLayout layout;
    // Each entry pairs two fixed numbers with its text; these place it in the sheet and must agree
    // with the template.
    layout.header = {
        {45, 24, reportcells::dateText(QDateTime(today, QTime()))},
        {8, 1, installation},
        {50, 1, field("DesigEq")},
        {55, 3, lastInspection},
        {55, 23,
         equipment.asInt(QStringLiteral("ActivoEq")) == 1 ? QStringLiteral("ACTIVO") : QStringLiteral("NÃO ACTIVO")},
        {59, 3, field("CodEquip")},
        {59, 23, field("Piso")},
    };
    layout.notes = field("Obs");
    return layout;
}

QString equipListingTemplate(qint32 type)
{
    return type == 1 ? QStringLiteral("ListagemEquipExtintores.xls") : QStringLiteral("ListagemEquip.xls");
}

QString equipListingPrefix(qint32 type, const QString &typeName)
{
    // Example: type 2 named "X" gives "LIST_EQUIP_X_"; type 9 ignores its name.
    return type == 9 ? QStringLiteral("LIST_EQUIP_VALVRECALQUE_")
                     : QStringLiteral("LIST_EQUIP_") + typeName + QLatin1Char('_');
}

std::vector<reportcells::ListingColumn> equipListingColumns(qint32 type)
{
    // Every type writes columns 1 to 5; type 1 adds 6 to 8 below.
    std::vector<reportcells::ListingColumn> columns = {
        {1, QStringLiteral("IdRegEq"), As::Number}, {2, QStringLiteral("DataUltVist"), As::Date},
        {3, QStringLiteral("CodEquip"), As::Text},  {4, QStringLiteral("Piso"), As::Text},
        {5, QStringLiteral("DesigEq"), As::Text},
    };
    if (type == 1) {
        columns.push_back({6, QStringLiteral("IdPosPlanta"), As::Number});
        columns.push_back({7, QStringLiteral("IdFicha"), As::Number});
        columns.push_back({8, QStringLiteral("CodFab"), As::Text});
    }
    return columns;
}

QString validityListingPrefix(int processItem, const QString &typeName)
{
    // Example: item 2 with type name "Y" gives "LIST_PROCVAL_2_Y_".
    return QStringLiteral("LIST_PROCVAL_") + QString::number(processItem) + QLatin1Char('_') + typeName
        + QLatin1Char('_');
}

std::vector<reportcells::ListingColumn> validityListingColumns(const QString &daysField, bool withProcess)
{
    // Column 3 reads the caller's calculated field by the name it is given.
    std::vector<reportcells::ListingColumn> columns = {
        {1, QStringLiteral("IdRegEq"), As::Number},
        {2, QStringLiteral("DataValidade"), As::Date},
        {3, daysField, As::Number},
        {4, QStringLiteral("CodEquip"), As::Text},
        {5, QStringLiteral("Piso"), As::Text},
        {6, QStringLiteral("DesigEq"), As::Text},
    };
    if (withProcess)
        columns.push_back({7, QStringLiteral("DesigProc"), As::Text});
    return columns;
}

}   // namespace equipment
