/*
 * Checks each database's Dialect and the sqltext helpers against fixed SQL, moving from pure text
 * handling to per-database translation, table creation, key read-back, date binding and LIKE
 * escaping. Dialect::create takes a Driver and returns a dialect whose methods are called
 * directly. Every expected string is compared whole, except in the column-type test, which only
 * needs a fragment of the CREATE TABLE text.
 */
#include "db/Dialect.h"
#include "db/SqlText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using db::ColumnType;
using db::Driver;

TEST(SqlText, NamedParametersBecomePositionalOutsideLiteralsAndComments)
{
    // One parsing case: the input SQL, the text expected with each parameter replaced by a
    // question mark, and the parameter names in order of appearance.
    struct Case {
        QString sql;
        QString text;
        QStringList names;
    };
    // ":par_id" is expected back as "PAR_ID", so names come out upper-cased and a repeat is listed
    // again. The cast in "x::int", text inside quotes, "..." and [...], comments, and ": V" with a
    // space all stay untouched.
    const Case cases[] = {
        {QStringLiteral("a = :PAR_ID and b = :par_id"),
         QStringLiteral("a = ? and b = ?"),
         {QStringLiteral("PAR_ID"), QStringLiteral("PAR_ID")}},
        {QStringLiteral("ApIdInstIQ =:PAR_ID_INST)"),
         QStringLiteral("ApIdInstIQ =?)"),
         {QStringLiteral("PAR_ID_INST")}},
        {QStringLiteral("x = ':NOT' and y = 'it''s :no' and z = :Z"),
         QStringLiteral("x = ':NOT' and y = 'it''s :no' and z = ?"),
         {QStringLiteral("Z")}},
        {QStringLiteral("x::int = :X"), QStringLiteral("x::int = ?"), {QStringLiteral("X")}},
        {QStringLiteral("\"a:b\" = [c:d] -- :E\n/* :F */ :G"),
         QStringLiteral("\"a:b\" = [c:d] -- :E\n/* :F */ ?"),
         {QStringLiteral("G")}},
        {QStringLiteral("t = '10:30' and u = : V"), QStringLiteral("t = '10:30' and u = : V"), {}},
    };
    for (const Case &c : cases) {
        const db::sqltext::PositionalSql p = db::sqltext::toPositional(c.sql);
        EXPECT_EQ(p.text, c.text);
        // The SQL is streamed so a failing names check shows which case it was.
        EXPECT_EQ(p.names, c.names) << c.sql.toStdString();
    }
}

TEST(SqlText, FirstTableOfTheOutermostFromList)
{
    // The table must come from the outer FROM even when a subquery, a quoted 'from', a column such
    // as "fromage" or a "dbo." prefix sits nearby. "Select 1" has no FROM and expects a null
    // QString.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Select * from Equip, TpEquip Where ApTpEq = IdRegTpEq"), QStringLiteral("Equip")},
        {QStringLiteral("Select TOP 1 * from UtilizInst"), QStringLiteral("UtilizInst")},
        {QStringLiteral("Select (Select max(DataHis) from Historial) as M\nFROM\n  Obras O where 1=1"),
         QStringLiteral("Obras")},
        {QStringLiteral("Select 'from Grupo' as x from Instalacao"), QStringLiteral("Instalacao")},
        {QStringLiteral("Select * from dbo.Equip"), QStringLiteral("Equip")},
        {QStringLiteral("Select fromage from Roteiro"), QStringLiteral("Roteiro")},
        {QStringLiteral("Select 1"), QString()},
    };
    for (const auto &[sql, table] : cases)
        EXPECT_EQ(db::sqltext::firstFromTable(sql), table) << sql.toStdString();
}

TEST(Dialect, TopBecomesLimitWhereTheDatabaseHasNoTop)
{
    // The TOP sits in the first line while ORDER BY ends the text, so the LIMIT has to be added
    // after all of it.
    const QString answers = QStringLiteral("Select TOP 12 * from Historial Where \nApIdInstHis = :PAR_ID_INST AND \n"
                                           "Order By DataHis desc, ApQuestaoHis asc");
    struct Case {
        QString sql;
        QString limited;
    };
    // The trailing space and the semicolon stay last: "desc " becomes "desc LIMIT 1 " and "Equip;"
    // becomes "Equip LIMIT 3;". Lower-case "top" after "distinct" is found too, while 'TOP 5'
    // inside a literal is left alone.
    const Case cases[] = {
        {QStringLiteral("Select TOP 1 * from Utilizadores Order By IdRegUtiliz desc "),
         QStringLiteral("Select * from Utilizadores Order By IdRegUtiliz desc LIMIT 1 ")},
        {answers,
         QStringLiteral("Select * from Historial Where \nApIdInstHis = :PAR_ID_INST AND \n"
                        "Order By DataHis desc, ApQuestaoHis asc LIMIT 12")},
        {QStringLiteral("select distinct top 3 Piso from Equip;"),
         QStringLiteral("select distinct Piso from Equip LIMIT 3;")},
        {QStringLiteral("Select * from Equip where DesigEq = 'TOP 5'"),
         QStringLiteral("Select * from Equip where DesigEq = 'TOP 5'")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(db::Dialect::create(Driver::SQLite)->translate(c.sql), c.limited);
        EXPECT_EQ(db::Dialect::create(Driver::PostgreSQL)->translate(c.sql), c.limited);
        // SQL Server understands TOP, so its translation must return the SQL unchanged.
        EXPECT_EQ(db::Dialect::create(Driver::SqlServer)->translate(c.sql), c.sql);
    }
}

TEST(Dialect, SqlServerTableWithIdentityAndIndexes)
{
    // The fourth ColumnDef field set to false is expected as NOT NULL. The 0 before it is the
    // size, which an int column does not use. The second index carries a filter condition.
    const db::TableDef equip{
        QStringLiteral("Equip"),
        {{QStringLiteral("IdRegEq"), ColumnType::Key},
         {QStringLiteral("ApIdInstEq"), ColumnType::Integer, 0, false},
         {QStringLiteral("ActivoEq"), ColumnType::SmallInt},
         {QStringLiteral("SitParaResolv"), ColumnType::Number},
         {QStringLiteral("DataUltVist"), ColumnType::DateTime},
         {QStringLiteral("DesigEq"), ColumnType::Text, 150},
         {QStringLiteral("Obs"), ColumnType::Memo},
         {QStringLiteral("Foto"), ColumnType::Blob}},
        {{QStringLiteral("IxEquipInst"), {QStringLiteral("ApIdInstEq"), QStringLiteral("ActivoEq")}},
         {QStringLiteral("IxEquipAberto"), {QStringLiteral("DataUltVist")}, QStringLiteral("SitParaResolv = 1")}}};
    // The table statement is expected first, then one CREATE INDEX per index in the order
    // declared, with a filter added as a WHERE clause.
    EXPECT_EQ(
        db::Dialect::create(Driver::SqlServer)->createTable(equip),
        (QStringList{QStringLiteral("CREATE TABLE Equip (\n"
                                    "  IdRegEq int IDENTITY(1,1) PRIMARY KEY,\n"
                                    "  ApIdInstEq int NOT NULL,\n"
                                    "  ActivoEq smallint,\n"
                                    "  SitParaResolv numeric(18,4),\n"
                                    "  DataUltVist datetime2(3),\n"
                                    "  DesigEq nvarchar(150),\n"
                                    "  Obs nvarchar(max),\n"
                                    "  Foto varbinary(max)\n"
                                    ")"),
                     QStringLiteral("CREATE INDEX IxEquipInst ON Equip (ApIdInstEq, ActivoEq)"),
                     QStringLiteral("CREATE INDEX IxEquipAberto ON Equip (DataUltVist) WHERE SitParaResolv = 1")}));
}

TEST(Dialect, ColumnTypesPerDatabase)
{
    // One column with the type text expected from SQLite and from PostgreSQL.
    struct Case {
        db::ColumnDef column;
        const char *sqlite;
        const char *postgres;
    };
    const Case cases[] = {
        {{QStringLiteral("K"), ColumnType::Key},
         "INTEGER PRIMARY KEY AUTOINCREMENT",
         "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {{QStringLiteral("D"), ColumnType::DateTime}, "TEXT", "timestamp(3)"},
        {{QStringLiteral("T"), ColumnType::Text, 25}, "VARCHAR(25)", "varchar(25)"},
        {{QStringLiteral("M"), ColumnType::Memo}, "TEXT", "text"},
        {{QStringLiteral("B"), ColumnType::Blob}, "BLOB", "bytea"},
    };
    for (const Case &c : cases) {
        const db::TableDef table{QStringLiteral("X"), {c.column}, {}};
        // The expected line prefix, for example "\n  T VARCHAR(25)". Using contains lets
        // constraints follow the type.
        const QString line = QStringLiteral("\n  ") + c.column.name + u' ';
        EXPECT_TRUE(
            db::Dialect::create(Driver::SQLite)->createTable(table).first().contains(line + QLatin1String(c.sqlite)));
        EXPECT_TRUE(db::Dialect::create(Driver::PostgreSQL)
                        ->createTable(table)
                        .first()
                        .contains(line + QLatin1String(c.postgres)));
    }
}

TEST(Dialect, NewKeyIsReadBackByEachDatabase)
{
    const QStringList columns{QStringLiteral("CodEquip"), QStringLiteral("Piso")};
    auto sqlite = db::Dialect::create(Driver::SQLite);
    auto postgres = db::Dialect::create(Driver::PostgreSQL);
    auto sqlServer = db::Dialect::create(Driver::SqlServer);
    // SQLite is expected to give no insert-returning statement, so the new key is read afterwards
    // with the query from lastInsertKeyQuery.
    EXPECT_EQ(sqlite->insertReturningKey(QStringLiteral("Equip"), columns, QStringLiteral("IdRegEq")), QString());
    EXPECT_EQ(sqlite->lastInsertKeyQuery(QStringLiteral("Equip")), QStringLiteral("SELECT last_insert_rowid()"));
    EXPECT_EQ(postgres->insertReturningKey(QStringLiteral("Equip"), columns, QStringLiteral("IdRegEq")),
              QStringLiteral("INSERT INTO Equip (CodEquip, Piso) VALUES (?, ?) RETURNING IdRegEq"));
    // SQL Server puts OUTPUT between the column list and VALUES, unlike the trailing RETURNING of
    // PostgreSQL.
    EXPECT_EQ(sqlServer->insertReturningKey(QStringLiteral("Equip"), columns, QStringLiteral("IdRegEq")),
              QStringLiteral("INSERT INTO Equip (CodEquip, Piso) OUTPUT INSERTED.IdRegEq VALUES (?, ?)"));
    // With no columns the insert falls back to DEFAULT VALUES, and OUTPUT still comes before it.
    EXPECT_EQ(sqlServer->insertReturningKey(QStringLiteral("Equip"), {}, QStringLiteral("IdRegEq")),
              QStringLiteral("INSERT INTO Equip OUTPUT INSERTED.IdRegEq DEFAULT VALUES"));
}

TEST(Dialect, MomentsBindAsEachDatabaseStoresThem)
{
    // 99 ms lets the test check that milliseconds are padded to three digits, ".099".
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 59, 99));
    auto sqlite = db::Dialect::create(Driver::SQLite);
    EXPECT_EQ(sqlite->bindDateTime(moment), QVariant(QStringLiteral("2024-02-29 23:59:59.099")));
    EXPECT_EQ(sqlite->readDateTime(QStringLiteral("2024-02-29 23:59:59.099")), moment);
    // A T separator and seven fractional digits must still read as the same moment, so digits past
    // the millisecond are dropped.
    EXPECT_EQ(sqlite->readDateTime(QStringLiteral("2024-02-29T23:59:59.0991234")), moment);
    // February 30 must give an invalid QDateTime rather than a moment shifted to another day.
    EXPECT_FALSE(sqlite->readDateTime(QStringLiteral("2024-02-30 00:00:00.000")).isValid());
    // SQL Server is expected to bind a QDateTime as it is, not as text.
    EXPECT_EQ(db::Dialect::create(Driver::SqlServer)->bindDateTime(moment).toDateTime(), moment);
}

TEST(Dialect, LikeLiteralLeavesOnlyPercentAndUnderscoreAsWildcards)
{
    // Holds both wildcards together with backslash, square brackets and a caret, the characters
    // that other databases may treat specially.
    const QString typed = QStringLiteral("%C:\\X[a]_50%^");
    EXPECT_EQ(db::Dialect::create(Driver::SQLite)->likeLiteral(typed), typed);
    // PostgreSQL doubles the backslash so it matches itself instead of escaping the next
    // character.
    EXPECT_EQ(db::Dialect::create(Driver::PostgreSQL)->likeLiteral(typed), QStringLiteral("%C:\\\\X[a]_50%^"));
    // SQL Server writes an opening bracket as "[[]" so "[a]" cannot act as a character class, and
    // % and _ stay wildcards.
    EXPECT_EQ(db::Dialect::create(Driver::SqlServer)->likeLiteral(typed), QStringLiteral("%C:\\X[[]a]_50%^"));
}

}   // namespace
