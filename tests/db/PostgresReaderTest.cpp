// PostgreSQL reads go through libpq on the session Qt's driver opened: what
// callers read, the refusals they are told of and the fate of the session
// must be what Qt's driver alone gives.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowStore.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

using testsupport::Backend;

// The result of one statement, read in a form both reading paths can fill for comparison.
struct Read {
    QStringList names;
    // One flag per column, by the same index as names: true where the column's type is QDateTime.
    std::vector<bool> moments;
    std::vector<QVariantList> rows;
};

// Every field of every row as Qt's PostgreSQL driver gives it.
Read throughDriver(db::Connection &c, const QString &statement, const QVariantList &values)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(statement);
    for (const QVariant &value : values)
        q.addBindValue(value);
    Read read;
    // On failure, the failure is recorded and an empty Read is returned, so the caller's
    // comparisons fail instead of reading missing rows.
    if (!q.exec()) {
        ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return read;
    }
    const QSqlRecord record = q.record();
    for (int k = 0; k < record.count(); ++k) {
        read.names << record.fieldName(k);
        // The type comes from the record's field, not from a value, so it is known even with no
        // rows or all nulls.
        read.moments.push_back(record.field(k).metaType().id() == QMetaType::QDateTime);
    }
    while (q.next()) {
        QVariantList row;
        for (int k = 0; k < record.count(); ++k)
            row << q.value(k);
        read.rows.push_back(row);
    }
    return read;
}

// The same through the data layer.
Read throughLayer(db::Connection &c, const QString &statement, const QVariantList &values)
{
    db::RowStore store;
    const db::Connection::Columns columns = c.fetch(statement, values, {}, store);
    // Members in declaration order: names, moments, then rows filled below.
    Read read{columns.names, columns.moments, {}};
    for (int r = 0; r < store.rowCount(); ++r) {
        QVariantList row;
        for (int k = 0; k < store.columns(); ++k)
            row << store.value(r, k);
        read.rows.push_back(row);
    }
    return read;
}

// Same type, same null, same value; moments also in the same time spec.
bool same(const QVariant &a, const QVariant &b)
{
    // Type and nullness are checked first, so a null QString never equals an empty one.
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    // NaN never equals NaN, so two NaN doubles are counted as the same here.
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    // QDateTime's == compares instants, which lets different time specs pass; comparing spec, date
    // and time separately demands the same wall-clock value in the same spec.
    if (a.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime().timeSpec() == b.toDateTime().timeSpec() && a.toDateTime().date() == b.toDateTime().date()
            && a.toDateTime().time() == b.toDateTime().time();
    return a == b;
}

std::string shown(const QVariant &v)
{
    return (QString::fromLatin1(v.typeName()) + (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" "))
            + v.toString())
        .toStdString();
}

class PostgresReaderTest : public ::testing::Test {
protected:
    // Declared before c, so the database and its connection exist when c is bound to it.
    testsupport::TestDatabase dbase{Backend::PostgreSQL, &smallSchema()};
    db::Connection &c = dbase.connection();

    // The connection's prepared statements on the server.
    int preparedOnServer()
    {
        QSqlQuery q = c.run(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"));
        // pg_prepared_statements lists only the current session's statements; -1 means the count
        // gave no row.
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(PostgresReaderTest, ValuesComeBackAsTheDriverGivesThem)
{
    // Rows reach the limits of smallint and integer, timestamps with 0 to 3 fractional digits and
    // one before 1970, a newline in text and a 14.4-digit numeric.
    dbase.execute(QStringLiteral(
        "INSERT INTO Equip (ApIdInstEq, ApTpEq, ActivoEq, DataUltVist, DesigEq, CodEquip, Piso, Obs, SitParaResolv) "
        "VALUES (1, 3, 1, '2024-01-02 03:04:05', 'Extintor à porta nº 1', 'E1', 'P0', 'Ação: verificar ÇÃO €', "
        "-1234.5678), "
        "(2, NULL, -32768, '2024-01-02 03:04:05.5', '', 'E2', NULL, NULL, 0), "
        "(2, 3, 32767, '2024-12-31 23:59:59.25', 'çãõ', 'E3', 'P1', '', NULL), "
        "(3, 4, NULL, '1969-12-31 23:59:59.001', NULL, NULL, NULL, 'linha\ncom quebra', 99999999999999.9999), "
        "(-2147483648, 4, 0, NULL, 'x', 'E5', 'P9', NULL, 0.0001)"));
    // A hex bytea with NUL and bytes above 0x7f, an all-null row and an empty bytea.
    dbase.execute(QStringLiteral("INSERT INTO FotosVst (DataFt, ApEqObrFt, FotoFt) VALUES "
                                 "('2024-05-06 07:08:09.123', 1, '\\x00ff0080fe410000'::bytea), "
                                 "(NULL, NULL, NULL), ('2024-05-06 07:08:09.12', 2, ''::bytea)"));
    const struct {
        const char *what;
        QString statement;
        QVariantList values;
    } cases[] = {
        {"every column type, nulls, accents, moments of 0 to 3 digits",
         QStringLiteral("SELECT * FROM Equip ORDER BY IdRegEq"),
         {}},
        {"bytes with NUL and high bytes, empty and null",
         QStringLiteral("SELECT * FROM FotosVst ORDER BY IdRegFt"),
         {}},
        {"counts, sums and expressions",
         QStringLiteral("SELECT ApTpEq, COUNT(*) AS n, COUNT(Piso) AS pisos, SUM(ApIdInstEq) AS s, "
                        "SUM(SitParaResolv) AS sn, MAX(DataUltVist) AS ultima, MIN(DesigEq) AS primeira, "
                        "ApTpEq * 2 + 1 AS e, AVG(ActivoEq) AS media FROM Equip GROUP BY ApTpEq ORDER BY ApTpEq"),
         {}},
        {"types no column has",
         QStringLiteral("SELECT TRUE AS t, FALSE AS f, NULL::boolean AS nb, -5::int8 AS neg, "
                        "3000000000::int8 * 4000000 AS big, 9223372036854775807::int8 AS top, "
                        "DATE '2024-02-29' AS d, TIME '03:04:05.25' AS tm, "
                        "TIMESTAMPTZ '2024-06-02 03:04:05.12+05:30' AS tz, "
                        "TIMESTAMP '2024-01-02 03:04:05.123456' AS t6, TIMESTAMP '2024-01-02 03:04:05.9999' AS t4, "
                        "'infinity'::timestamp AS inf, TIMESTAMP '0044-03-15 12:00:00 BC' AS bc, "
                        "0.1::float4 AS f4, 1e300::float8 AS f8, 'NaN'::numeric AS nan, '1 day'::interval AS iv, "
                        "'ab'::char(4) AS ch, NULL AS nothing, '{1,2}'::int[] AS arr, 1::int2 + 1::int2 AS i2, "
                        "TIMESTAMP '2024-03-31 01:30:00' AS gap, TIMESTAMP '2024-10-27 01:30:00' AS twice"),
         {}},
        {"bound values, a null among them",
         QStringLiteral("SELECT IdRegEq, DesigEq, DataUltVist FROM Equip WHERE DesigEq = ? OR ApIdInstEq = ? "
                        "OR DataUltVist = ? OR Piso = ? ORDER BY IdRegEq"),
         {QStringLiteral("Extintor à porta nº 1"), 2, QStringLiteral("1969-12-31 23:59:59.001"),
          QVariant(QMetaType::fromType<QString>())}},
        {"no rows", QStringLiteral("SELECT * FROM Equip WHERE ApIdInstEq = ?"), {42}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // Both paths run the same statement on the same connection, the driver's first.
        const Read driver = throughDriver(c, k.statement, k.values);
        const Read layer = throughLayer(c, k.statement, k.values);
        EXPECT_EQ(layer.names, driver.names);
        EXPECT_EQ(layer.moments, driver.moments);
        // An assertion, so the loop below never indexes past either list of rows.
        ASSERT_EQ(layer.rows.size(), driver.rows.size());
        for (size_t r = 0; r < driver.rows.size(); ++r)
            for (qsizetype f = 0; f < driver.rows[r].size(); ++f)
                EXPECT_TRUE(same(layer.rows[r].value(f), driver.rows[r][f]))
                    << driver.names[f].toStdString() << " of row " << r << ": " << shown(layer.rows[r].value(f))
                    << " instead of " << shown(driver.rows[r][f]);
    }
}

TEST_F(PostgresReaderTest, RefusalsAreReportedAsTheDriverReportsThem)
{
    dbase.execute(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E1')"));
    const struct {
        const char *what;
        QString statement;
        QVariantList values;
    } cases[] = {
        {"unknown field", QStringLiteral("SELECT NoSuchField FROM Equip"), {}},
        {"unknown table", QStringLiteral("SELECT * FROM NoSuchTable WHERE Id = ?"), {1}},
        {"bad syntax", QStringLiteral("SELEC * FROM Equip"), {}},
        {"refused while executing", QStringLiteral("SELECT 1 / (ApIdInstEq - ?) FROM Equip"), {1}},
        {"value of the wrong type", QStringLiteral("SELECT * FROM Equip WHERE ApIdInstEq = ?"), {QStringLiteral("um")}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        QString driverText, layerText;
        try {
            // The refused statement must surface as DbError, with the connection still open, on
            // both paths.
            c.run(k.statement, k.values);
            ADD_FAILURE() << "the driver took it";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.connectionOpen());
            driverText = e.text();
        }
        try {
            db::RowStore store;
            c.fetch(k.statement, k.values, {}, store);
            ADD_FAILURE() << "the layer took it";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.connectionOpen());
            layerText = e.text();
            // Only a parenthesis is required in detail, where the server's message and SQLSTATE
            // go.
            EXPECT_TRUE(e.detail().contains(u'('))
                << "the server's own words and SQLSTATE: " << e.detail().toStdString();
        }
        // A path that did not throw keeps an empty text, so this also fails then.
        EXPECT_EQ(layerText, driverText);
        EXPECT_TRUE(c.isOpen());
    }
    // After five refusals, an ordinary read on the same connection still returns the one row.
    db::Query q(&c);
    q.addSql(QStringLiteral("Select CodEquip from Equip"));
    q.open();
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E1"));
}

// Reads share the session, and so the transaction, of the writes.
TEST_F(PostgresReaderTest, AFailedReadInsideATransactionIsRolledBackAndReadingGoesOn)
{
    db::Query q(&c);
    q.addSql(QStringLiteral("Select CodEquip from Equip Where ApIdInstEq = :PAR_ID_INST"));
    q.setInt(QStringLiteral("PAR_ID_INST"), 7);
    db::Query bad(&c);
    bad.addSql(QStringLiteral("Select NoSuchField from Equip"));

    // The insert and the reads share one session, so q sees T1 before any commit.
    c.beginTransaction();
    c.run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (7, 'T1')"));
    q.open();
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("T1"));
    EXPECT_THROW(bad.open(), db::DbError);
    try {
        q.open();   // the server refuses everything until the transaction ends
        FAIL() << "a read inside a failed transaction succeeded";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.connectionOpen());
    }
    // Rolling back ends the failed transaction and discards T1, so the next read finds no row.
    c.rollback();
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(c.isOpen());
}

TEST_F(PostgresReaderTest, AStatementWhosePlanWentStaleIsPreparedAgain)
{
    dbase.execute(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip, Piso) VALUES (1, 'E1', 'P1')"));
    db::Query q(&c);
    q.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST"));
    q.setInt(QStringLiteral("PAR_ID_INST"), 1);
    // The first open prepares the statement before the table changes under it.
    q.open();
    const struct {
        QString change;
        QString field;
        bool present;
    } cases[] = {
        {QStringLiteral("ALTER TABLE Equip ADD COLUMN Extra integer"), QStringLiteral("Extra"), true},
        {QStringLiteral("ALTER TABLE Equip DROP COLUMN Piso"), QStringLiteral("Piso"), false},
        {QStringLiteral("ALTER TABLE Equip ALTER COLUMN CodEquip TYPE text"), QStringLiteral("CodEquip"), true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.change.toStdString());
        // Each change alters the rows the prepared statement returns, which PostgreSQL refuses for
        // a cached plan; q.open() must prepare it anew.
        dbase.execute(k.change);
        q.open();
        // Extra appears after its ADD COLUMN and Piso disappears after its DROP COLUMN.
        EXPECT_EQ(q.hasField(k.field), k.present);
        EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E1"));
    }
    // Preparing again replaces the stale statement on the server instead of adding another.
    EXPECT_EQ(preparedOnServer(), 1);
}

// Lists built from ever new texts must not pile statements up on the server.
TEST_F(PostgresReaderTest, ASessionKeepsABoundedNumberOfPreparedStatements)
{
    db::Query q(&c);
    // Each of the 150 texts differs, so none can reuse an earlier statement.
    for (int k = 1; k <= 150; ++k) {
        q.clearSql();
        q.addSql(QStringLiteral("Select %1 AS n").arg(k));
        q.open();
        ASSERT_EQ(q.asInt(QStringLiteral("n")), k);
    }
    const int held = preparedOnServer();
    EXPECT_GT(held, 0);
    // At least one statement is held for reuse, but no more than 64 however many texts were run.
    EXPECT_LE(held, 64);
}

// The session ended by the server between two cursor moves, or in the middle
// of a transaction: the move fails once, in Portuguese, the connection says
// it is closed, and a new connection prepares its statements anew.
TEST_F(PostgresReaderTest, ASessionEndedByTheServerClosesTheConnectionAndANewOneReadsAgain)
{
    dbase.execute(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E1'), (1, 'E2'), (1, 'E3')"));
    // The same steps run first outside and then inside a transaction.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "between two moves");
        db::Query list(&c), current(&c);
        list.addSql(QStringLiteral("Select * from Equip Order By IdRegEq"));
        current.addSql(QStringLiteral("Select CodEquip from Equip Where IdRegEq = :PAR_ID"));
        // Every move of list reopens current for the new row, so one move makes a second read on
        // the same session; next() lands on E2.
        list.setAfterScroll([&] {
            current.setInt(QStringLiteral("PAR_ID"), list.asInt(QStringLiteral("IdRegEq")));
            current.open();
        });
        list.open();
        list.next();
        EXPECT_EQ(current.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
        if (inTransaction)
            c.beginTransaction();
        QStringList told;
        // The error signal must fire once, and tell that the connection is closed.
        const QMetaObject::Connection listening =
            QObject::connect(&c, &db::Connection::error, [&](const QString &message, bool stillOpen) {
                EXPECT_FALSE(stillOpen);
                told << message;
            });
        // The server ends the session while both queries are still open.
        dbase.terminateSessions();
        try {
            // This move runs current.open() through the handler on the ended session.
            list.next();
            FAIL() << "a move on an ended session succeeded";
        } catch (const db::DbError &e) {
            EXPECT_FALSE(e.connectionOpen());
            EXPECT_TRUE(e.text().contains(QStringLiteral("servidor da base de dados terminou esta ligação")))
                << e.text().toStdString();
        }
        // Disconnected before reopening, so errors after this point are not counted.
        QObject::disconnect(listening);
        EXPECT_EQ(told.size(), 1);
        EXPECT_FALSE(c.isOpen());

        c.open();
        // A new session starts with no prepared statements, so the layer cannot rely on names from
        // the old one.
        EXPECT_EQ(preparedOnServer(), 0);
        // Inside a transaction, which a name the new session does not know would abort.
        c.beginTransaction();
        list.open();
        // Moving to the last row reopens current on E3.
        list.last();
        EXPECT_EQ(current.asString(QStringLiteral("CodEquip")), QStringLiteral("E3"));
        c.rollback();
        // Two statements are held: one for list and one for current.
        EXPECT_EQ(preparedOnServer(), 2);
    }
}

}   // namespace
