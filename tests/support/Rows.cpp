/*
 * Builds the tests' reference database with the site builder and appends rows to it through
 * db::Query, each helper naming a table and its column values and handing them to addRow. addRow
 * needs the connection's schema, set by buildReferenceDatabase, to find a table's key column, so
 * that call must come first. Helpers that enable a new type or process write two rows, the
 * definition and its link to an installation, and return the definition's key.
 */
#include "tests/support/Rows.h"

#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"

namespace testrows {

// The spec asks for installations and reference data only, with zero equipment, forms and works,
// so each test adds exactly the rows it counts.
void buildReferenceDatabase(db::Connection &connection, int installations)
{
    sitebuilder::Spec spec;
    spec.installations = installations;
    spec.equipmentPerInstallation = 0;
    spec.formsPerInstallation = 0;
    spec.worksPerInstallation = 0;
    sitebuilder::build(connection, spec);
    connection.setSchema(&tarneloSchema());   // keys of new rows are read back through it
}

EquipRow equipRow(const QString &code, qint32 type, qint32 active, qint32 installation)
{
    EquipRow row;
    row.installation = installation;
    row.type = type;
    row.active = active;
    row.code = code;
    return row;
}

EquipRow inspectedEquipRow(int number, const QVariant &lastInspection, qint32 type, qint32 active, qint32 installation)
{
    // With number 7 the code is E7, and the designation below copies it.
    EquipRow row = equipRow(QStringLiteral("E%1").arg(number), type, active, installation);
    row.designation = row.code;
    row.lastInspection = lastInspection;
    return row;
}

qint64 addRow(db::Connection &connection, const QString &table, const Values &values)
{
    const db::TableDef *def = connection.schema()->table(table);
    db::Query q(&connection);
    // The condition on key 0 opens the query with the table's columns while asking for no existing
    // row, so appending does not depend on the table's contents.
    q.addSql(QStringLiteral("Select * from %1 Where %2 = 0").arg(def->name, def->keyColumn()));
    q.open();
    q.append();
    // Columns left out keep the values append gives a new row.
    for (const auto &[column, value] : values)
        q.setValue(column, value);
    // The key is read only after post has written the row, so it is the value the database gave
    // it.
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

// Unlike the other helpers it returns nothing; the new Historial row's key is dropped.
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

qint64 addValidity(db::Connection &connection, qint64 equip, qint32 process, const QVariant &lastDone,
                   const QVariant &validUntil, qint32 installation)
{
    return addRow(connection, QStringLiteral("EquipProcVal"),
                  {{QStringLiteral("ApIdInstVal"), installation},
                   {QStringLiteral("ApEqVal"), equip},
                   {QStringLiteral("ApProcVal"), process},
                   {QStringLiteral("DataValidAnt"), lastDone},
                   {QStringLiteral("DataValidade"), validUntil}});
}

// The table is the caller's choice, so each photo table passed must have these same four columns.
qint64 addPhoto(db::Connection &connection, const QString &table, qint64 owner, const QDateTime &when,
                const QByteArray &bytes, const QString &remark)
{
    return addRow(connection, table,
                  {{QStringLiteral("DataFt"), when},
                   {QStringLiteral("ApEqObrFt"), owner},
                   {QStringLiteral("FotoFt"), bytes},
                   {QStringLiteral("ObsFt"), remark}});
}

// The ProcValid row itself has no installation; the InstProVal row then enables the new process
// for one installation and equipment type.
qint64 addProcess(db::Connection &connection, const QString &name, qint32 days, qint32 type, qint32 installation)
{
    const qint64 id = addRow(connection, QStringLiteral("ProcValid"),
                             {{QStringLiteral("DesigProc"), name}, {QStringLiteral("DiasValid"), days}});
    addRow(connection, QStringLiteral("InstProVal"),
           {{QStringLiteral("ApIdInstPV"), installation},
            {QStringLiteral("ApTpProcPV"), id},
            {QStringLiteral("ApTpEqPV"), type}});
    return id;
}

qint64 addType(db::Connection &connection, const QString &name, qint32 installation)
{
    const qint64 id = addRow(connection, QStringLiteral("TpEquip"), {{QStringLiteral("NomeTpEq"), name}});
    addRow(connection, QStringLiteral("InstTpEq"),
           {{QStringLiteral("ApIdInstITE"), installation}, {QStringLiteral("ApTpEqITE"), id}});
    return id;
}

// Takes the value under the result's first field name with 0 as the row argument; a value that is
// not a number gives 0 through toLongLong.
qint64 count(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    return q.value(0, q.fieldNames().constFirst()).toLongLong();
}

// A date and time without a zone make a local-time QDateTime; an impossible date such as February
// 30 gives an invalid one.
QDateTime at(int y, int m, int d, int hh, int mm, int ss, int ms)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms));
}

}   // namespace testrows
