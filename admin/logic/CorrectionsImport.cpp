/*
 * Reads a hand-corrected installation-state listing back into the Equip table. importRow takes the
 * equipment id from column 1 and reopens the query on that equipment within the installation. It
 * compares the six columns in kColumns order, collecting a change line for each difference and the
 * values to write, then writes them all in one edit and post. CorrectionBatch wraps these calls in
 * a transaction opened at its first row and committed on time, on a row that is not Read, or at
 * the end. On a database error it drops the batch and rethrows, naming the rows lost.
 */
#include "admin/logic/CorrectionsImport.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "logic/InstallationEquipSql.h"
#include "logic/SchemaDescription.h"
#include "logic/SqlLines.h"
#include "logic/TextLength.h"

#include <QVariantMap>
#include <limits>

namespace corrections {

namespace {

// col is the spreadsheet column, field the Equip column, wholeNumber chooses the reader and label
// starts the change line.
struct Column {
    int col;
    const char *field;
    bool wholeNumber;
    const char *label;
};

// In the order they are compared.
constexpr Column kColumns[] = {
    {4, "CodEquip", false, "COD EQUIPAMENTO: LINHA <> "},
    {5, "Piso", false, "PISO: LINHA <> "},
    {6, "DesigEq", false, "DESCRIÇÃO: LINHA <> "},
    {9, "IdPosPlanta", true, "ID. LOC CAIXA: LINHA <> "},
    {10, "IdFicha", true, "FICHA: LINHA <> "},
    {11, "CodFab", false, "COD FABRICANTE: LINHA <> "},
};

// A number typed into a text column equals a stored text that reads as the same number.
bool sameText(const QString &stored, const QString &cell, std::optional<double> number)
{
    // Exact comparison, so a change of case or spacing counts as a difference.
    if (stored == cell)
        return true;
    if (!number)
        return false;
    bool ok = false;
    // Example: stored "01" trims and converts to 1, and a cell holding the number 1 gives *number
    // 1, so they are equal.
    const double storedNumber = stored.trimmed().toDouble(&ok);
    return ok && storedNumber == *number;
}

struct Reading {
    QStringList lines;
    // A QVariantMap orders by key, so the fields are set in key order, not column order.
    QVariantMap writes;   // field -> new value
};

void readText(const Column &column, const db::Query &equipment, const importframe::ImportSheet &sheet, int row,
              Reading &reading)
{
    const QString field = QString::fromLatin1(column.field);
    const QString stored = equipment.asString(field);
    // Untrimmed, so leading or trailing spaces in the cell also count as a difference.
    const QString cell = sheet.untrimmedText(row, column.col);
    if (sameText(stored, cell, sheet.number(row, column.col)))
        return;
    QString line = changeLine(QString::fromUtf8(column.label), row, stored, cell);
    const int length = tarneloSchema().table(QStringLiteral("Equip"))->column(field)->length;
    // Example: a 12-character cell against a column length of 10 gets the "não gravado" suffix and
    // no write, but its line is still logged.
    if (textlength::characters(cell) > length) {
        line += QStringLiteral(" não gravado: o texto tem %1 caracteres e a coluna aceita %2")
                    .arg(textlength::characters(cell))
                    .arg(length);
    } else {
        reading.writes.insert(field, cell);
    }
    reading.lines << line;
}

void readWholeNumber(const Column &column, const db::Query &equipment, const importframe::ImportSheet &sheet, int row,
                     Reading &reading)
{
    const QString field = QString::fromLatin1(column.field);
    const bool storedEmpty = equipment.isNull(field);
    const qint64 stored = storedEmpty ? 0 : equipment.asInt(field);
    const importframe::WholeReading cell = sheet.whole(row, column.col);
    // A value outside qint32 counts as not whole. Example: 3000000000 exceeds 2147483647, so it is
    // logged but never written.
    const bool whole = cell.kind == importframe::WholeReading::Whole && cell.value >= std::numeric_limits<qint32>::min()
        && cell.value <= std::numeric_limits<qint32>::max();
    // An empty cell equals a stored 0 (or nothing stored); a cell that is no
    // whole number of the column equals nothing.
    if (whole ? stored == cell.value : cell.kind == importframe::WholeReading::Empty && stored == 0)
        return;
    // A null stored value shows as empty text after "BD:".
    reading.lines << changeLine(QString::fromUtf8(column.label), row, storedEmpty ? QString() : QString::number(stored),
                                sheet.untrimmedText(row, column.col));
    // An empty cell, or one that is no whole number, leaves the field as it is.
    if (whole)
        reading.writes.insert(field, qint32(cell.value));
}

}   // namespace

QString changeLine(const QString &label, int row, const QString &stored, const QString &cell)
{
    return label + QString::number(row) + QStringLiteral("[BD:") + stored + QStringLiteral(" <> EXCEL:") + cell
        + QStringLiteral("]");
}

RowOutcome importRow(db::Query &equipment, qint32 installation, const importframe::ImportSheet &sheet, int row)
{
    RowOutcome outcome;
    // The header treats a column 1 that is no whole number, or is 0, as BadId; both give 0 here.
    outcome.id = sheet.wholeNumber(row, 1, 0);
    if (outcome.id == 0) {
        outcome.kind = RowOutcome::BadId;
        return outcome;
    }
    sqllines::reopen(equipment, equipsql::installationEquipSql(installation, outcome.id));
    if (equipment.isEmpty()) {
        // Closed before returning, so the next row starts with the query closed, as it does after
        // a read row.
        equipment.close();
        outcome.kind = RowOutcome::UnknownEquipment;
        return outcome;
    }
    Reading reading;
    for (const Column &column : kColumns) {
        if (column.wholeNumber)
            readWholeNumber(column, equipment, sheet, row, reading);
        else
            readText(column, equipment, sheet, row, reading);
    }
    // The row is edited and posted only when at least one field differs, and then just once for
    // all fields.
    if (!reading.writes.isEmpty()) {
        equipment.edit();
        for (auto it = reading.writes.cbegin(); it != reading.writes.cend(); ++it)
            equipment.setValue(it.key(), it.value());
        equipment.post();
    }
    equipment.close();
    outcome.lines = reading.lines;
    return outcome;
}

CorrectionBatch::CorrectionBatch(db::Connection &connection, std::function<void(const QStringList &lines)> committed)
    : m_connection(connection), m_committed(std::move(committed))
{}

RowOutcome CorrectionBatch::importRow(db::Query &equipment, qint32 installation, const importframe::ImportSheet &sheet,
                                      int row)
{
    // The transaction is opened lazily on the batch's first row, which also starts the timer and
    // records the row named if the batch is lost.
    if (!m_transaction) {
        m_transaction.emplace(m_connection);
        m_started.start();
        m_firstRow = row;
    }
    RowOutcome outcome;
    try {
        outcome = corrections::importRow(equipment, installation, sheet, row);
    } catch (const db::DbError &e) {
        // Copied because resetting discards the batch's transaction, which the header says rolls
        // back when never committed.
        const int first = m_firstRow;
        m_transaction.reset();
        m_lines.clear();
        // If the failing row was the batch's first, no other row was lost and the original error
        // is rethrown unchanged.
        if (first == row)
            throw;
        // Example: a batch opened at row 40 that fails at row 43 reports "das linhas 40 a 42" and
        // asks to import again from row 40; a failure at row 41 reports "da linha 40".
        const QString lost = first == row - 1 ? QStringLiteral("da linha %1").arg(first)
                                              : QStringLiteral("das linhas %1 a %2").arg(first).arg(row - 1);
        throw db::DbError(e.text()
                              + QStringLiteral(" As correcções %1 também não ficaram gravadas: importe de novo a "
                                               "partir da linha %2.")
                                    .arg(lost)
                                    .arg(first),
                          e.connectionOpen(), e.detail());
    }
    m_lines << outcome.lines;
    // Commits when the row was not Read, so no lock is held while the window shows its message, or
    // once the batch has run kBatchMilliseconds.
    if (outcome.kind != RowOutcome::Read || m_started.elapsed() >= kBatchMilliseconds)
        commit();
    return outcome;
}

void CorrectionBatch::commit()
{
    // Called with no open transaction, for example at the end right after a commit, nothing is
    // written and no lines are handed on.
    if (m_transaction) {
        m_transaction->commit();
        m_transaction.reset();
    }
    // m_lines is emptied before the callback, so each batch's lines are handed on once.
    const QStringList lines = std::exchange(m_lines, {});
    if (!lines.isEmpty())
        m_committed(lines);
}

}   // namespace corrections
