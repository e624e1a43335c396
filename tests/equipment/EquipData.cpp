/*
 * Helpers for the equipment tests that write rows straight through a query and read back their new
 * keys. A reference database is built first with no equipment, forms or works, so each test adds
 * exactly the rows it checks. addEquip and addAnswer map their row structs onto column names and
 * pass them to addRow.
 */
#include "EquipData.h"

#include "Fixtures.h"
#include "app/SchemaDescription.h"
#include "db/Query.h"

namespace equiptest {

// installations decides how many installations the fixtures create; every per-installation count
// is zero.
void buildReferenceDatabase(db::Connection &connection, int installations)
{
    fixtures::Spec spec;
    spec.installations = installations;
    spec.equipmentPerInstallation = 0;
    spec.formsPerInstallation = 0;
    spec.worksPerInstallation = 0;
    fixtures::build(connection, spec);
    connection.setSchema(&tarneloSchema());   // keys of new rows are read back through it
}

// The table must be in the connection's schema, since def is used unchecked. Filtering on key 0
// opens the table's columns for appending without reading its rows. After post, the key that the
// database gave the new row is read back from the query.
qint64 addRow(db::Connection &connection, const QString &table, const Values &values)
{
    const db::TableDef *def = connection.schema()->table(table);
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select * from %1 Where %2 = 0").arg(def->name, def->keyColumn()));
    q.open();
    q.append();
    for (const auto &[column, value] : values)
        q.setValue(column, value);
    q.post();
    return q.asInt(def->keyColumn());
}

qint64 addEquip(db::Connection &connection, const EquipRow &row)
{
    return addRow(connection, QStringLiteral("Equip"),
                  {{QStringLiteral("ApIdInstEq"), row.installation},
                   {QStringLiteral("ApTpEq"), row.type},
                   {QStringLiteral("ActivoEq"), row.active},
                   {QStringLiteral("DataUltVist"), row.lastInspection},
                   {QStringLiteral("CodEquip"), row.code},
                   {QStringLiteral("DesigEq"), row.designation},
                   {QStringLiteral("Piso"), row.floor},
                   {QStringLiteral("CodFab"), row.manufacturer},
                   {QStringLiteral("IdFicha"), row.card},
                   {QStringLiteral("IdPosPlanta"), row.planPosition},
                   {QStringLiteral("ApIdEqTroca"), row.exchangedWith},
                   {QStringLiteral("Nivel"), row.level},
                   {QStringLiteral("Obs"), row.notes}});
}

// Answers are written the same way as equipment, but their new key is dropped.
void addAnswer(db::Connection &connection, const AnswerRow &row)
{
    addRow(connection, QStringLiteral("Historial"),
           {{QStringLiteral("ApIdInstHis"), row.installation},
            {QStringLiteral("ApEquipHis"), row.equipment},
            {QStringLiteral("ApQuestaoHis"), row.question},
            {QStringLiteral("DataHis"), row.when},
            {QStringLiteral("Resposta"), row.code},
            {QStringLiteral("RespTxt"), row.text},
            {QStringLiteral("IdUtiliz"), row.inspector},
            {QStringLiteral("SitParaResolv"), row.open}});
}

// Returns the first column of the statement's first row as an integer, for example a Count(*).
qint64 count(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    return q.value(0, q.fieldNames().constFirst()).toLongLong();
}

// A local date and time down to the millisecond, as the tests store them.
QDateTime at(int y, int m, int d, int hh, int mm, int ss, int ms)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms));
}

}   // namespace equiptest
