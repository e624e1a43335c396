/*
 * Imports spreadsheet rows, one at a time, into an installation's equipment and validity records.
 * importRow opens a transaction and writes or updates the Equip record keyed by the row's id and
 * the installation. It then writes up to three validity blocks for the id that write returned, and
 * commits. A single db::Query is reused throughout, reset by openFor before each open.
 * equipImportMember wraps importRow as the import frame's row body, starting at row 3.
 */
#include "equipment/EquipImport.h"

#include "db/Query.h"
#include "db/Script.h"

namespace equipment {

namespace {

const QString kEquipLines[] = {QStringLiteral("Select * from Equip Where "),
                               QStringLiteral("IdRegEq = :PAR_ID_REG AND "),
                               QStringLiteral("ApIdInstEq = :PAR_ID_INST")};
const QString kValidityLines[] = {QStringLiteral("Select * from EquipProcVal Where "),
                                  QStringLiteral("ApEqVal = :PAR_ID_REG AND "),
                                  QStringLiteral("ApIdInstVal = :PAR_ID_INST")};

// processCol is the column that holds the process number; the block's last-done date and
// valid-until date sit in the two columns after it.
struct Block {
    int processCol;
    qint64 defaultProcess;
};
// The three blocks cover columns 12–14, 15–17 and 18–20; each block's second value is the default
// handed to wholeNumber for the process.
constexpr Block kBlocks[] = {{12, 1}, {15, 1}, {18, 3}};

template<std::size_t N>
void openFor(db::Query &query, const QString (&lines)[N], qint64 id, qint32 installation)
{
    // Closing and clearing first keeps the SQL and parameters of the previous open from being
    // added to.
    query.close();
    query.clearSql();
    query.clearParams();
    for (const QString &line : lines)
        query.addSql(line);
    query.setInt(QStringLiteral("PAR_ID_REG"), id);
    query.setInt(QStringLiteral("PAR_ID_INST"), installation);
    query.open();
}

// The equipment of the row; returns its id (the database's for a new one).
qint64 writeEquipment(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row, db::Query &query)
{
    const qint32 id = sheet.id(row, 1);
    const QDateTime lastInspection = sheet.date(row, 2);
    openFor(query, kEquipLines, id, target.installation);
    // A row whose id is not found in the installation becomes a new record. Only a new record is
    // given the installation and the type, so an existing record keeps its own.
    if (query.isEmpty()) {
        query.append();
        query.setValue(QStringLiteral("ApIdInstEq"), target.installation);
        query.setValue(QStringLiteral("ApTpEq"), target.type);
    } else {
        query.edit();
    }
    query.setValue(QStringLiteral("DataUltVist"), lastInspection);
    // Every imported record is marked active, with ApIdEqTroca set to 0, whatever those fields
    // held before.
    query.setValue(QStringLiteral("ActivoEq"), 1);
    query.setValue(QStringLiteral("ApIdEqTroca"), 0);
    query.setValue(QStringLiteral("CodEquip"), sheet.text(row, 3));
    query.setValue(QStringLiteral("Piso"), sheet.text(row, 4));
    query.setValue(QStringLiteral("DesigEq"), sheet.text(row, 5));
    query.setValue(QStringLiteral("IdPosPlanta"), sheet.wholeNumber(row, 6, 0));
    query.setValue(QStringLiteral("IdFicha"), sheet.wholeNumber(row, 8, 0));
    query.setValue(QStringLiteral("CodFab"), sheet.text(row, 9));
    // Nivel is read from column 11 only for type 1; every other type stores 0.
    query.setValue(QStringLiteral("Nivel"), target.type == 1 ? sheet.wholeNumber(row, 11, 0) : 0);
    query.setValue(QStringLiteral("Obs"), importedNotes(target.type, sheet.text(row, 10)));
    query.post();
    // This is read after post, so a new record returns the id the database gave it.
    return query.asInt(QStringLiteral("IdRegEq"));
}

void writeValidity(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row, qint64 id,
                   db::Query &query)
{
    // Opens the query on all of this equipment's validity records in the installation, so that
    // locate can find any of them.
    openFor(query, kValidityLines, id, target.installation);
    for (const Block &block : kBlocks) {
        // A block whose process cell is empty is skipped, and any existing record for that process
        // is left untouched.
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
        query.setValue(QStringLiteral("ApIdInstVal"), target.installation);
        query.setValue(QStringLiteral("ApEqVal"), id);
        query.setValue(QStringLiteral("ApProcVal"), process);
        query.setValue(QStringLiteral("DataValidAnt"), lastDone);
        query.setValue(QStringLiteral("DataValidade"), validUntil);
        query.post();
    }
}

}   // namespace

QString importedNotes(qint32 type, const QString &column10)
{
    // For example, type 3 with column 10 holding "A7" gives "ID.:A7\r\n". Types other than 1, 3
    // and 8 give an empty note, which the import still writes into Obs.
    const QString lineBreak = QStringLiteral("\r\n");
    switch (type) {
    case 1: return QStringLiteral("CAPACIDADE:") + column10 + lineBreak;
    case 3: return QStringLiteral("ID.:") + column10 + lineBreak;
    case 8: return QStringLiteral("ID:") + column10 + lineBreak;
    default: return {};
    }
}

void importRow(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row)
{
    // The equipment and its blocks together or not at all.
    db::Transaction transaction(*target.connection);
    db::Query query(target.connection);
    const qint64 id = writeEquipment(target, sheet, row, query);
    writeValidity(target, sheet, row, id, query);
    // Reached only when both writes return, so an exception from either of them skips the commit.
    transaction.commit();
}

importframe::ImportMember equipImportMember(QWidget *window, QLabel *progress, const EquipImportTarget &target)
{
    importframe::ImportMember member;
    member.window = window;
    member.startText = QStringLiteral("Importar dados excel...");
    // The frame starts handing rows to rowBody at row 3.
    member.firstRow = 3;
    member.progress = progress;
    // target is captured by value, so the member keeps its own copy of the connection and ids.
    member.rowBody = [target](const importframe::ImportSheet &sheet, int row) { importRow(target, sheet, row); };
    return member;
}

}   // namespace equipment
