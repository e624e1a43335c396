#pragma once

// The corrections import of service mode: the installation-state listing,
// corrected by hand, read back row by row into six columns of the current
// installation's equipment. One line per difference tells what changed.
//
// Columns: 1 equipment id, 4 code, 5 floor, 6 designation (texts), 9
// floor-plan position, 10 record card (whole numbers), 11 manufacturer
// number (text). A text cell replaces the stored text when they differ in any
// way, case included; an empty cell empties the field. A text cell holding a
// number equals a stored text that reads as the same number ("01" and 1). A
// whole-number cell replaces the stored number when they differ; an empty
// cell, or one that is no whole number, logs the difference and leaves the
// field as it is. A text longer than its column is logged and not written.

#include "logic/ImportSheet.h"

#include "db/Script.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class DbError;
class Query;
}   // namespace db

namespace corrections {

// The first row the listing writes equipment on.
inline constexpr int kFirstRow = 6;
inline constexpr int kDefaultLastRow = 1000;

// "PISO: LINHA <> " + "12" + "[BD:" + "P1" + " <> EXCEL:" + "P2" + "]".
QString changeLine(const QString &label, int row, const QString &stored, const QString &cell);

struct RowOutcome {
    enum Kind {
        BadId,              // column 1 is no whole number, or 0
        UnknownEquipment,   // no equipment of that id in the installation
        Read,
    };
    Kind kind = Read;
    qint64 id = 0;
    QStringList lines;   // one per difference, in the order of the columns
};

// Reads one row into the equipment it names, through `equipment` (the one
// equipment's query: closed, given its statement, opened, written, closed).
// Throws db::DbError.
RowOutcome importRow(db::Query &equipment, qint32 installation, const importframe::ImportSheet &sheet, int row);

// The import's writes gathered into short transactions: a commit per row
// costs a flush to disk on SQLite, most of the time of a long import. A batch
// is committed after kBatchMilliseconds, before a row that the window answers
// with a message (no lock is held while the user reads it) and when the import
// ends; only then are its lines handed on, so the memo shows written changes
// only. A database error, a refused commit included, rolls back the batch and
// names the rows it lost and the row to import again from.
class CorrectionBatch {
public:
    static constexpr int kBatchMilliseconds = 200;

    // `committed` receives the lines of each batch once it is written.
    CorrectionBatch(db::Connection &connection, std::function<void(const QStringList &lines)> committed);

    // importRow() inside the batch. Throws db::DbError.
    RowOutcome importRow(db::Query &equipment, qint32 installation, const importframe::ImportSheet &sheet, int row);
    // Writes what the batch holds and hands its lines on. Throws db::DbError.
    void commit();

private:
    // `e` with the rows first..last of the batch named as not written
    // (`besides`: besides the row that failed).
    static db::DbError lostRows(const db::DbError &e, int first, int last, bool besides);

    db::Connection &m_connection;
    std::function<void(const QStringList &lines)> m_committed;
    std::optional<db::Transaction> m_transaction;   // rolled back if never committed
    QElapsedTimer m_started;
    int m_firstRow = 0;
    int m_lastRow = 0;   // the last row read into the open batch
    QStringList m_lines;
};

}   // namespace corrections
