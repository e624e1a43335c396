/*
 * Tests reading through db::Query against a small seeded Equip table on each backend. Statement
 * text is built with addSql, parameters are bound by name, and open runs it. The tests then check
 * the cursor, field accessors, calculated fields, locate and the after-scroll handler against
 * known rows. SetUp seeds four rows whose codes, designations and visit moments let each expected
 * code list be traced by hand.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/ListColumn.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

namespace {

// The shared last visit moment. The seeded neighbours sit one millisecond either side of it, so
// any loss of milliseconds would merge them.
const QDateTime kLastMoment(QDate(2024, 3, 15), QTime(23, 59, 59, 99));

class QueryReadTest : public testsupport::DatabaseTest {
protected:
    const db::Schema *schema() const override { return &smallSchema(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        struct Row {
            int inst;
            int type;
            const char *code;
            const char *desig;
            QDateTime seen;
        };
        // EXT-1, EXT-2 and EXT-3 straddle kLastMoment by one millisecond and HID-1 sits at
        // midnight of the same day. The designations mix upper and lower case accented letters for
        // the UPPER LIKE test.
        const Row rows[] = {
            {1, 1, "EXT-1", "Inspecção do piso 0", kLastMoment},
            {1, 2, "HID-1", "AÇÃO de formação", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
            {1, 1, "EXT-2", "Corredor norte", kLastMoment.addMSecs(1)},
            {2, 1, "EXT-3", "acção corretiva", kLastMoment.addMSecs(-1)},
        };
        for (const Row &r : rows)
            connection().run(
                QStringLiteral("INSERT INTO Equip (ApIdInstEq, ApTpEq, ActivoEq, CodEquip, DesigEq, DataUltVist) "
                               "VALUES (?, ?, 1, ?, ?, ?)"),
                {r.inst, r.type, QString::fromUtf8(r.code), QString::fromUtf8(r.desig), r.seen});
    }

    // Collects CodEquip from every row in result order, so each test can compare a whole ordered
    // list.
    QStringList codes(db::Query &q) { return testrows::column(q, QStringLiteral("CodEquip")); }
};

TEST_P(QueryReadTest, ParametersBindByNameWhereverTheyOccur)
{
    struct Case {
        QStringList sql;
        std::vector<std::pair<QString, QVariant>> params;
        QStringList expected;
    };
    // The first case uses one name twice, inst 1 and type 1, which gives EXT-1 and EXT-2 (HID-1
    // has type 2). The second binds with a leading colon, and the lower-case occurrence must match
    // too. The third spans midnight to kLastMoment inclusive: EXT-1, EXT-3 and HID-1 qualify,
    // EXT-2 is one millisecond too late, and the colon inside the quoted literal must not be taken
    // for a parameter.
    const Case cases[] = {
        {{QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST "),
          QStringLiteral("AND ApTpEq = :PAR_ID_INST Order By CodEquip")},
         {{QStringLiteral("PAR_ID_INST"), 1}},
         {QStringLiteral("EXT-1"), QStringLiteral("EXT-2")}},
        {{QStringLiteral("Select * from Equip Where CodEquip = :PAR_COD OR DesigEq = :par_cod")},
         {{QStringLiteral(":PAR_COD"), QStringLiteral("HID-1")}},
         {QStringLiteral("HID-1")}},
        {{QStringLiteral("Select * from Equip Where DataUltVist >= :PAR_DT_INI AND DataUltVist <= :PAR_DT_FIM "),
          QStringLiteral("AND CodEquip <> 'x:PAR_NOT_A_PARAM?' Order By CodEquip")},
         {{QStringLiteral("PAR_DT_INI"), QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
          {QStringLiteral("PAR_DT_FIM"), kLastMoment}},
         {QStringLiteral("EXT-1"), QStringLiteral("EXT-3"), QStringLiteral("HID-1")}},
    };
    for (const Case &c : cases) {
        db::Query q(&connection());
        for (const QString &line : c.sql)
            q.addSql(line);
        for (const auto &[name, value] : c.params)
            q.setParam(name, value);
        q.open();
        EXPECT_EQ(codes(q), c.expected) << c.sql.join(u' ').toStdString();
    }
}

TEST_P(QueryReadTest, MomentsKeepMillisecondsAndMatchExactly)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Where DataUltVist = :PAR_DT_VST"));
    // 99 ms plus 900 gives 23:59:59.999, which no row holds. The empty result shows that matching
    // is exact to the millisecond.
    const std::pair<QDateTime, QStringList> cases[] = {
        {kLastMoment, {QStringLiteral("EXT-1")}},
        {kLastMoment.addMSecs(1), {QStringLiteral("EXT-2")}},
        {kLastMoment.addMSecs(-1), {QStringLiteral("EXT-3")}},
        {kLastMoment.addMSecs(900), {}},
    };
    // The same query is reopened with each new value, so open must bind the value set most
    // recently.
    for (const auto &[moment, expected] : cases) {
        q.setDateTime(QStringLiteral("PAR_DT_VST"), moment);
        q.open();
        EXPECT_EQ(codes(q), expected) << moment.toString(Qt::ISODateWithMs).toStdString();
        if (!q.isEmpty()) {
            EXPECT_EQ(q.asDateTime(QStringLiteral("DataUltVist")), moment);
        }
    }
    // An aggregate has no column in the schema and still reads back as a moment.
    db::Query max(&connection());
    max.addSql(QStringLiteral("Select Max(DataUltVist) as Ultima from Equip where ApIdInstEq = 1"));
    max.open();
    // The alias Ultima is read as ULTIMA, so field lookup ignores case. The maximum for inst 1 is
    // EXT-2's moment, kLastMoment plus one millisecond.
    EXPECT_EQ(max.value(QStringLiteral("ULTIMA")).toDateTime(), kLastMoment.addMSecs(1));
}

TEST_P(QueryReadTest, UpperLikeFoldsPortugueseLetters)
{
    // Typed text is upper-cased by Qt and the column by the database's UPPER, so both must fold Ç
    // and Ã alike. "ção" becomes "ÇÃO", found in INSPECÇÃO, AÇÃO and ACÇÃO. "AÇÃO" matches only
    // HID-1, because a C, not an A, precedes the Ç in the other two.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("ção"), {QStringLiteral("EXT-1"), QStringLiteral("EXT-3"), QStringLiteral("HID-1")}},
        {QStringLiteral("AÇÃO"), {QStringLiteral("HID-1")}},
        {QStringLiteral("acção"), {QStringLiteral("EXT-3")}},
        {QStringLiteral("formação"), {QStringLiteral("HID-1")}},
        {QStringLiteral("norte"), {QStringLiteral("EXT-2")}},
        {QStringLiteral("çãx"), {}},
    };
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Where UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq "));
    q.addSql(QStringLiteral("Order By CodEquip"));
    for (const auto &[typed, expected] : cases) {
        q.setText(QStringLiteral("PAR_EdFiltDesigEq"), u'%' + typed.toUpper() + u'%');
        q.open();
        EXPECT_EQ(codes(q), expected) << typed.toStdString();
    }
}

TEST_P(QueryReadTest, TopLimitsTheRows)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select TOP 2 * from Equip "));
    q.addSql(QStringLiteral("Order By CodEquip desc"));
    q.open();
    // Descending order gives HID-1, EXT-3, EXT-2, EXT-1, and TOP 2 keeps the first two.
    EXPECT_EQ(codes(q), (QStringList{QStringLiteral("HID-1"), QStringLiteral("EXT-3")}));
}

TEST_P(QueryReadTest, CursorMovesLikeAClientDataset)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select CodEquip from Equip Where ApIdInstEq = :PAR_ID_INST Order By CodEquip"));
    q.setInt(QStringLiteral("PAR_ID_INST"), 1);
    q.open();
    struct Step {
        const char *move;
        int recNo;
        bool bof;
        bool eof;
    };
    // recNo is zero-based. A move past either end keeps recNo and sets eof or bof, first sets bof,
    // and last sets eof.
    const Step steps[] = {
        {"open", 0, true, false},  {"next", 1, false, false},  {"next", 2, false, false},
        {"next", 2, false, true},  {"prior", 1, false, false}, {"first", 0, true, false},
        {"prior", 0, true, false}, {"last", 2, false, true},   {"moveTo1", 1, false, false},
    };
    for (const Step &s : steps) {
        const std::string move = s.move;
        if (move == "next")
            q.next();
        else if (move == "prior")
            q.prior();
        else if (move == "first")
            q.first();
        else if (move == "last")
            q.last();
        else if (move == "moveTo1")
            q.moveTo(1);
        EXPECT_EQ(q.recNo(), s.recNo) << move;
        EXPECT_EQ(q.bof(), s.bof) << move;
        EXPECT_EQ(q.eof(), s.eof) << move;
        EXPECT_FALSE(q.isEmpty());
    }
    // An institution with no rows gives an empty result: recNo is -1, bof and eof are both set,
    // and a field reads as null instead of raising.
    q.setInt(QStringLiteral("PAR_ID_INST"), 99);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.bof() && q.eof());
    EXPECT_EQ(q.recNo(), -1);
    EXPECT_TRUE(q.isNull(QStringLiteral("CodEquip")));
}

TEST_P(QueryReadTest, FieldsByAnyCaseAndCalculatedFields)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select IdRegEq, CodEquip, ApTpEq, count(*) as Total from Equip "));
    q.addSql(QStringLiteral("Where CodEquip = 'HID-1' Group By IdRegEq, CodEquip, ApTpEq"));
    // The calculated field receives the query and reads the current row with field names in any
    // case, so ApTpEq 2 yields HID-1/2.
    q.addCalculatedField(QStringLiteral("Rotulo"), [](const db::Query &row) {
        return QVariant(row.asString(QStringLiteral("codequip")) + u'/' + row.asString(QStringLiteral("APTPEQ")));
    });
    q.open();
    EXPECT_EQ(q.asString(QStringLiteral("CODEQUIP")), QStringLiteral("HID-1"));
    EXPECT_EQ(q.asInt(QStringLiteral("total")), 1);
    EXPECT_EQ(q.asString(QStringLiteral("rotulo")), QStringLiteral("HID-1/2"));
    EXPECT_TRUE(q.fieldNames().contains(QStringLiteral("CodEquip")));
    // An unknown field name raises DbError instead of returning an invalid value.
    EXPECT_THROW(q.value(QStringLiteral("NoSuchField")), db::DbError);

    // Both columns are named CodEquip, and the lookup must return the first one, from alias a.
    db::Query twice(&connection());
    twice.addSql(QStringLiteral("Select a.CodEquip, b.CodEquip from Equip a, Equip b "));
    twice.addSql(QStringLiteral("Where a.CodEquip = 'EXT-1' AND b.CodEquip = 'HID-1'"));
    twice.open();
    EXPECT_EQ(twice.asString(QStringLiteral("codequip")), QStringLiteral("EXT-1"));
}

TEST_P(QueryReadTest, CalculatedFieldsOfAnyRowReadThatRow)
{
    // A grid asks every row for its calculated columns without moving the cursor.
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.addCalculatedField(QStringLiteral("Rotulo"), [](const db::Query &row) {
        return QVariant(QStringLiteral("<") + row.asString(QStringLiteral("CodEquip")) + u'>');
    });
    q.open();
    ASSERT_GT(q.recordCount(), 1);
    // value(row, name) evaluates the calculated field for that row, and the checks below show
    // these reads left the cursor on row 0.
    for (int row = 0; row < q.recordCount(); ++row)
        EXPECT_EQ(q.value(row, QStringLiteral("Rotulo")).toString(),
                  QStringLiteral("<") + q.value(row, QStringLiteral("CodEquip")).toString() + u'>');
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.asString(QStringLiteral("Rotulo")),
              QStringLiteral("<") + q.asString(QStringLiteral("CodEquip")) + u'>');
}

TEST_P(QueryReadTest, LocateMovesToTheFirstMatchOrStays)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    // locate leaves the cursor on the match, and the second call shows that moments compare to the
    // millisecond.
    EXPECT_TRUE(q.locate(QStringLiteral("ApTpEq"), 2));
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("HID-1"));
    EXPECT_TRUE(q.locate(QStringLiteral("DataUltVist"), kLastMoment.addMSecs(-1)));
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("EXT-3"));
    // Matching is case-sensitive, so "ext-1" finds nothing and the cursor stays on EXT-3.
    EXPECT_FALSE(q.locate(QStringLiteral("CodEquip"), QStringLiteral("ext-1")));
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("EXT-3"));
}

TEST_P(QueryReadTest, AfterScrollCanBeDetachedAndAttached)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    QStringList seen;
    // Open records EXT-1 and next records EXT-2. With the handler detached, the next to EXT-3 and
    // the refresh record nothing. Reattached, last records HID-1, and a next at the end does not
    // move, so it does not fire.
    const db::Query::Handler handler = [&] { seen << q.asString(QStringLiteral("CodEquip")); };
    q.setAfterScroll(handler);
    q.open();
    q.next();
    q.setAfterScroll({});
    q.next();
    q.refresh();
    EXPECT_FALSE(q.afterScroll());
    q.setAfterScroll(handler);
    q.last();
    q.next();   // already on the last row: no move
    EXPECT_EQ(seen, (QStringList{QStringLiteral("EXT-1"), QStringLiteral("EXT-2"), QStringLiteral("HID-1")}));
}

TEST_P(QueryReadTest, OutsideTextNeverBecomesStatementText)
{
    // Quote marks, a statement separator, a comment marker and a colon name are bound only as a
    // pattern. Nothing matches, and the table still holds its four seed rows.
    const QString hostile = QStringLiteral("x' OR '1'='1'; DROP TABLE Equip; -- :PAR_ID \" ]");
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Where UPPER(DesigEq) LIKE :PAR_FILT OR CodEquip = :PAR_FILT"));
    q.setText(QStringLiteral("PAR_FILT"), u'%' + hostile + u'%');
    q.open();
    EXPECT_TRUE(q.isEmpty());
    db::Query all(&connection());
    all.addSql(QStringLiteral("Select * from Equip"));
    all.open();
    EXPECT_EQ(all.recordCount(), 4);
}

// Instantiates the parameterised suite for the backends, and each test reads its own through
// GetParam.
TARNELO_INSTANTIATE_BACKENDS(QueryReadTest);

}   // namespace
