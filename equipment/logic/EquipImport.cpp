/*
 * Imports one spreadsheet row into an installation. First it finds the Equip row by the sheet's id
 * and the installation, then edits or appends it. Next it writes the equipment's validity records
 * in EquipProcVal from up to three column blocks. importRow runs both steps on one query inside
 * one transaction; writeValidity must come second because it needs the id that writeEquipment
 * returns. importedNotes builds the notes column text by equipment type.
 */
#include "equipment/logic/EquipImport.h"

#include "db/Query.h"
#include "db/Script.h"
#include "logic/SqlLines.h"

namespace equipment {

namespace {

// One validity block of a row: processCol holds the process id and the next two columns hold its
// dates; defaultProcess is the fallback passed to wholeNumber for the process cell.
struct Block {
    int processCol;
    qint64 defaultProcess;
};
// Blocks start at columns 12, 15 and 18. The first two fall back to process 1, the third to
// process 3.
constexpr Block kBlocks[] = {{12, 1}, {15, 1}, {18, 3}};

// The rows of one equipment id in the installation: its Equip row (`table`
// "Equip", key "IdRegEq", installation "ApIdInstEq") or its validity records.
sqllines::SqlLines rowsOf(const QString &table, const QString &equipment, const QString &installationColumn, qint64 id,
                          qint32 installation)
{
    // The table and column names are spliced into the text, while the id and installation are
    // bound. This lets the same helper read both Equip and EquipProcVal.
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from %1 Where ").arg(table)
              << QStringLiteral("%1 = :PAR_ID_REG AND ").arg(equipment)
              << QStringLiteral("%1 = :PAR_ID_INST").arg(installationColumn);
    sql.bind(QStringLiteral("PAR_ID_REG"), id);
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    return sql;
}

// The equipment of the row; returns its id (the database's for a new one).
qint64 writeEquipment(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row, db::Query &query)
{
    const qint32 id = sheet.id(row, 1);
    const QDateTime lastInspection = sheet.date(row, 2);
    sqllines::reopen(query,
                     rowsOf(QStringLiteral("Equip"), QStringLiteral("IdRegEq"), QStringLiteral("ApIdInstEq"), id,
                            target.installation));
    // No row with this id in this installation: a new row is appended and the sheet's id is never
    // written to it. Installation and type are set only here, so an existing row keeps its stored
    // type.
    if (query.isEmpty()) {
        query.append();
        query.setValue(QStringLiteral("ApIdInstEq"), target.installation);
        query.setValue(QStringLiteral("ApTpEq"), target.type);
    } else {
        query.edit();
    }
    // Everything from here is written on insert and update alike: the equipment is made active
    // (ActivoEq 1) and its exchange link is cleared (ApIdEqTroca 0).
    query.setValue(QStringLiteral("DataUltVist"), lastInspection);
    query.setValue(QStringLiteral("ActivoEq"), 1);
    query.setValue(QStringLiteral("ApIdEqTroca"), 0);
    query.setValue(QStringLiteral("CodEquip"), sheet.text(row, 3));
    query.setValue(QStringLiteral("Piso"), sheet.text(row, 4));
    query.setValue(QStringLiteral("DesigEq"), sheet.text(row, 5));
    query.setValue(QStringLiteral("IdPosPlanta"), sheet.wholeNumber(row, 6, 0));
    query.setValue(QStringLiteral("IdFicha"), sheet.wholeNumber(row, 8, 0));
    query.setValue(QStringLiteral("CodFab"), sheet.text(row, 9));
    // Level is kept only for type 1; every other type stores 0, whatever column 11 holds.
    query.setValue(QStringLiteral("Nivel"), target.type == 1 ? sheet.wholeNumber(row, 11, 0) : 0);
    query.setValue(QStringLiteral("Obs"), importedNotes(target.type, sheet.text(row, 10)));
    query.post();
    // Read after post, so an appended row returns the id the database gave it.
    return query.asInt(QStringLiteral("IdRegEq"));
}

void writeValidity(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row, qint64 id,
                   db::Query &query)
{
    // The query now holds every validity record of this equipment in the installation, so locate
    // below can find an existing record of a process.
    sqllines::reopen(query,
                     rowsOf(QStringLiteral("EquipProcVal"), QStringLiteral("ApEqVal"), QStringLiteral("ApIdInstVal"),
                            id, target.installation));
    for (const Block &block : kBlocks) {
        // A block whose process cell is empty is skipped; any stored record of that process is
        // left as it was.
        if (sheet.text(row, block.processCol).isEmpty())
            continue;
        const qint64 process = sheet.wholeNumber(row, block.processCol, block.defaultProcess);
        const QDateTime lastDone = sheet.date(row, block.processCol + 1);
        const QDateTime validUntil = sheet.date(row, block.processCol + 2);
        // A record written by an earlier block of the row is among the query's records.
        if (query.locate(QStringLiteral("ApProcVal"), process))
            query.edit();
        else
            query.append();
        // On edit these key columns are written again with the values the record already matched
        // on.
        query.setValue(QStringLiteral("ApIdInstVal"), target.installation);
        query.setValue(QStringLiteral("ApEqVal"), id);
        query.setValue(QStringLiteral("ApProcVal"), process);
        query.setValue(QStringLiteral("DataValidAnt"), lastDone);
        query.setValue(QStringLiteral("DataValidade"), validUntil);
        query.post();
    }
}

}   // namespace

// Example: type 1 with column 10 "6 kg" gives "CAPACIDADE:6 kg\r\n". Types 3 and 8 differ only by
// the dot after ID.
QString importedNotes(qint32 type, const QString &column10)
{
    const QString lineBreak = QStringLiteral("\r\n");
    switch (type) {
    case 1: return QStringLiteral("CAPACIDADE:") + column10 + lineBreak;
    case 3: return QStringLiteral("ID.:") + column10 + lineBreak;
    case 8: return QStringLiteral("ID:") + column10 + lineBreak;
    // Empty text, not a null one: the stored notes are replaced, never left unknown.
    default: return QLatin1String("");
    }
}

// The query uses the transaction's connection. commit is reached only when both writes return
// without throwing.
void importRow(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row)
{
    // The equipment and its blocks together or not at all.
    db::Transaction transaction(*target.connection);
    db::Query query(target.connection);
    const qint64 id = writeEquipment(target, sheet, row, query);
    writeValidity(target, sheet, row, id, query);
    transaction.commit();
}

}   // namespace equipment
