// The equipment list's statement: its text and parameters for every chooser
// item and filter, and the rows it finds on each backend.
#include "equipment/logic/EquipListQuery.h"
#include "db/LikePattern.h"
#include "db/Query.h"
#include "tests/support/ListColumn.h"
#include "tests/support/Rows.h"

#include <gtest/gtest.h>
#include <set>

using equipment::EquipListChoice;
using namespace testrows;

namespace {

const QString first = QStringLiteral(
    "Select * from Equip Where ActivoEq = :PAR_ACT AND ApTpEq = :PAR_TPEQJ AND ApIdInstEq = :PAR_ID_INST ");
// A fixed today keeps the age cutoffs predictable: item 1 goes 30 calendar days back, 2025-03-31 →
// 2025-03-01 00:00, and item 4 goes 365 days back, → 2024-03-31.
const QDate today(2025, 3, 31);

// Extinguishers (type 1) of installation 1 on the fixed today. Every other field keeps its
// default. The "All" case shows that this adds no middle lines and orders by DataUltVist
// ascending.
EquipListChoice baseChoice()
{
    EquipListChoice c;
    c.equipType = 1;
    c.installationId = 1;
    c.today = today;
    return c;
}

// Returns the first bound value with this name, or an invalid QVariant when none is bound. A
// LikePattern is unwrapped to its text, so the cases can compare it with plain strings such as
// "A%".
QVariant paramOf(const sqllines::SqlLines &sql, const QString &name)
{
    for (const auto &[n, v] : sql.params)
        if (n == name)
            return v.metaType() == QMetaType::fromType<db::LikePattern>() ? QVariant(v.value<db::LikePattern>().text)
                                                                          : v;
    return {};
}

// ---- text ------------------------------------------------------------------

struct TextCase {
    // Names the instance through the suite's name generator, so it must be a valid, unique test
    // name.
    const char *name;
    std::function<void(EquipListChoice &)> choose;
    // Expected lines between the fixed opening line and the two order lines, in this order; empty
    // when the choice adds no condition.
    QStringList middle;   // the lines between the first and the order
    // nullptr skips the extra parameter check; otherwise `value` is compared with that parameter
    // after paramOf unwraps it.
    const char *param;    // a parameter to check, with its value
    QVariant value;
    // Expected :PAR_ACT. It is 0 only for the "não activos" item (state 6), which lists inactive
    // rows without adding a line of its own.
    qint64 act;   // :PAR_ACT
};

class ListText : public ::testing::TestWithParam<TextCase> {};

// The expected statement is the opening line, then the case's middle lines, then the default order
// fragment and " asc". So sql.lines must match in content and order.
TEST_P(ListText, BuildsTheLinesAndBindsTheValues)
{
    const TextCase &c = GetParam();
    EquipListChoice choice = baseChoice();
    c.choose(choice);
    const sqllines::SqlLines sql = equipment::equipListSql(choice);
    QStringList want{first};
    want << c.middle << QStringLiteral(" Order By DataUltVist ") << QStringLiteral(" asc");
    EXPECT_EQ(sql.lines, want);
    // Active, type and installation are bound in every case. The type and installation come from
    // baseChoice, so they are always 1 here.
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_ACT")).toLongLong(), c.act);
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_TPEQJ")).toLongLong(), 1);
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_ID_INST")).toLongLong(), 1);
    // Only cases that name a parameter check its value; the others rely on the line comparison
    // alone.
    if (c.param) {
        EXPECT_EQ(paramOf(sql, QLatin1String(c.param)), c.value);
    }
}

// Lines that state 5 adds: a subquery keeping equipment with a Historial row still open
// (SitParaResolv = 1) dated at or after the equipment's DataUltVist.
const QStringList problems{QStringLiteral("AND IdRegEq IN ( Select DISTINCT ApEquipHis from Historial where "),
                           QStringLiteral("SitParaResolv = 1 AND "), QStringLiteral("DataHis >= DataUltVist "),
                           QStringLiteral(")")};

// Id and card filters are parsed as numbers, and text that is not a number binds 0. Code,
// designation and floor use UPPER(...) LIKE: one character becomes a prefix ("a" → "A%"), two or
// more match anywhere ("ab" → "%AB%"). The manufacturer code is an exact, case-kept equality.
INSTANTIATE_TEST_SUITE_P(
    EquipList, ListText,
    ::testing::Values(
        TextCase{"All", [](EquipListChoice &) {}, {}, nullptr, {}, 1},
        TextCase{"Older30",
                 [](EquipListChoice &c) { c.state = 1; },
                 {QStringLiteral("AND DataUltVist <= :PAR_Dt")},
                 "PAR_Dt",
                 QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                 1},
        TextCase{"Older365",
                 [](EquipListChoice &c) { c.state = 4; },
                 {QStringLiteral("AND DataUltVist <= :PAR_Dt")},
                 "PAR_Dt",
                 QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
                 1},
        TextCase{"WithProblems", [](EquipListChoice &c) { c.state = 5; }, problems, nullptr, {}, 1},
        TextCase{"Inactive", [](EquipListChoice &c) { c.state = 6; }, {}, nullptr, {}, 0},
        TextCase{"Exchanged",
                 [](EquipListChoice &c) { c.state = 7; },
                 {QStringLiteral("AND ApIdEqTroca <> 0 ")},
                 nullptr,
                 {},
                 1},
        TextCase{"IdNumber",
                 [](EquipListChoice &c) { c.idFilter = QStringLiteral("42"); },
                 {QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq")},
                 "PAR_EdFiltIdRegEq",
                 qlonglong(42),
                 1},
        TextCase{"IdNotANumber",
                 [](EquipListChoice &c) { c.idFilter = QStringLiteral("12x"); },
                 {QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq")},
                 "PAR_EdFiltIdRegEq",
                 qlonglong(0),
                 1},
        TextCase{"CodeOneLetterIsAPrefix",
                 [](EquipListChoice &c) { c.codeFilter = QStringLiteral("a"); },
                 {QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip")},
                 "PAR_EdFiltCodEquip",
                 QStringLiteral("A%"),
                 1},
        TextCase{"CodeTwoLettersAnywhere",
                 [](EquipListChoice &c) { c.codeFilter = QStringLiteral("ab"); },
                 {QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip")},
                 "PAR_EdFiltCodEquip",
                 QStringLiteral("%AB%"),
                 1},
        TextCase{"DesignationUpperCasedByUnicode",
                 [](EquipListChoice &c) { c.designationFilter = QStringLiteral("ção"); },
                 {QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq")},
                 "PAR_EdFiltDesigEq",
                 QStringLiteral("%ÇÃO%"),
                 1},
        TextCase{"ManufacturerExactAsTyped",
                 [](EquipListChoice &c) { c.makerCodeFilter = QStringLiteral("Ab1"); },
                 {QStringLiteral(" AND CodFab = :PAR_EdFiltCodFab ")},
                 "PAR_EdFiltCodFab",
                 QStringLiteral("Ab1"),
                 1},
        TextCase{"CardNotANumber",
                 [](EquipListChoice &c) { c.cardFilter = QStringLiteral("x"); },
                 {QStringLiteral(" AND IdFicha = :PAR_EdFicha")},
                 "PAR_EdFicha",
                 qlonglong(0),
                 1},
        TextCase{"FloorOneLetter",
                 [](EquipListChoice &c) { c.floorFilter = QStringLiteral("p"); },
                 {QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdPisoProc")},
                 "PAR_EdPisoProc",
                 QStringLiteral("P%"),
                 1},
        TextCase{"AllSixFiltersInTheirOrderAfterTheChooser",
                 [](EquipListChoice &c) {
                     // Set here in a different order from the statement's. The expected lines show
                     // that the chooser's line comes first, then id, code, designation,
                     // manufacturer, card and floor, whatever order the fields were assigned in.
                     c.state = 7;
                     c.floorFilter = QStringLiteral("p0");
                     c.cardFilter = QStringLiteral("3");
                     c.makerCodeFilter = QStringLiteral("9");
                     c.designationFilter = QStringLiteral("s");
                     c.codeFilter = QStringLiteral("c");
                     c.idFilter = QStringLiteral("1");
                 },
                 {QStringLiteral("AND ApIdEqTroca <> 0 "), QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq"),
                  QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip"),
                  QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq"),
                  QStringLiteral(" AND CodFab = :PAR_EdFiltCodFab "), QStringLiteral(" AND IdFicha = :PAR_EdFicha"),
                  QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdPisoProc")},
                 "PAR_EdPisoProc",
                 QStringLiteral("%P0%"),
                 1}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Each of the eight order items must end the statement with its own fragment, followed by " asc"
// or " desc" according to `descending`.
TEST(EquipList, OrderFragmentsAndDirection)
{
    const QStringList fragments{QStringLiteral(" Order By DataUltVist "),    QStringLiteral(" Order By IdRegEq"),
                                QStringLiteral(" Order By UPPER(CodEquip)"), QStringLiteral(" Order By UPPER(DesigEq)"),
                                QStringLiteral(" Order By UPPER(Piso)"),     QStringLiteral(" Order By IdPosPlanta"),
                                QStringLiteral(" Order By IdFicha"),         QStringLiteral(" Order By CodFab")};
    // The index of a chooser item is the index into `fragments`, so both lists must have the same
    // length.
    ASSERT_EQ(equipment::orderItems().size(), fragments.size());
    for (int item = 0; item < fragments.size(); ++item) {
        for (const bool descending : {false, true}) {
            EquipListChoice choice = baseChoice();
            choice.order = item;
            choice.descending = descending;
            const QStringList lines = equipment::equipListSql(choice).lines;
            // The last two lines are the order fragment and the direction; the conditions before
            // them are not checked here.
            EXPECT_EQ(lines.mid(lines.size() - 2),
                      QStringList({fragments[item], descending ? QStringLiteral(" desc") : QStringLiteral(" asc")}));
        }
    }
}

TEST(EquipList, StateChooserHasEightItemsForExtinguishersOnly)
{
    for (qint32 type = 1; type <= 10; ++type) {
        const QStringList items = equipment::stateItems(type);
        EXPECT_EQ(items.size(), type == 1 ? 8 : 7) << type;
        EXPECT_EQ(items.value(6), QStringLiteral("não activos"));
    }
    EXPECT_EQ(equipment::stateItems(1).last(), QStringLiteral("Res.na pos"));
}

// ---- the age items: calendar days back from today, at 00:00:00.000 ---------

struct AgeCase {
    QDate today;
    int item;
    QDate cutoff;
};

// Items 1 to 4 go back 30, 60, 180 and 365 calendar days. For example, 2024-03-01 minus 30 days
// crosses the 29 days of February 2024 to 2024-01-31, and 2024-12-31 minus 365 days lands on
// 2024-01-01 because 2024 has 366 days.
TEST(EquipList, AgeItemsCountCalendarDaysAcrossMonthAndYearEnds)
{
    const AgeCase cases[] = {
        {{2025, 3, 31}, 1, {2025, 3, 1}},  {{2024, 3, 31}, 1, {2024, 3, 1}},  {{2024, 3, 1}, 1, {2024, 1, 31}},
        {{2025, 3, 1}, 1, {2025, 1, 30}},  {{2025, 3, 31}, 2, {2025, 1, 30}}, {{2025, 1, 15}, 2, {2024, 11, 16}},
        {{2025, 3, 31}, 3, {2024, 10, 2}}, {{2025, 5, 31}, 3, {2024, 12, 2}}, {{2025, 12, 31}, 4, {2024, 12, 31}},
        {{2024, 12, 31}, 4, {2024, 1, 1}},
    };
    for (const AgeCase &c : cases) {
        EquipListChoice choice = baseChoice();
        choice.today = c.today;
        choice.state = c.item;
        // The cutoff is bound as a QDateTime at midnight with zero milliseconds, not as a QDate.
        EXPECT_EQ(paramOf(equipment::equipListSql(choice), QStringLiteral("PAR_Dt")),
                  QVariant(QDateTime(c.cutoff, QTime(0, 0, 0, 0))))
            << c.today.toString(Qt::ISODate).toStdString() << " item " << c.item;
    }
}

// ---- rows found ---------------------------------------------------------------

class ListRows : public testsupport::DatabaseTest {
protected:
    // Of the eight rows, only ABC-1, XAB-2, b-3 and ZZ-8 are active, of type 1 and in installation
    // 1. ABC-4 to ABC-7 each differ in just one of those columns, so each is excluded by exactly
    // one of the three fixed conditions.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
        auto add = [&](EquipRow r) { addEquip(connection(), r); };
        add({.lastInspection = at(2025, 3, 1),
             .code = "ABC-1",
             .designation = "Corredor Norte",
             .floor = "P1",
             .manufacturer = "00123",
             .card = 12,
             .planPosition = 4});
        // One millisecond past midnight. The +30 cutoff is 2025-03-01 00:00:00.000 and uses <=, so
        // ABC-1 is listed and XAB-2 is not.
        add({.lastInspection = at(2025, 3, 1, 0, 0, 0, 1),
             .code = "XAB-2",
             .designation = "Acção Sul",
             .floor = "-1",
             .manufacturer = "123",
             .card = 5,
             .planPosition = 3});
        // No last inspection (null), so this row is never found by an age item. Its lower-case
        // code shows that the code filter and the code order go through UPPER.
        add({.code = "b-3",
             .designation = "armazém",
             .floor = "P0",
             .manufacturer = "Ab1",
             .card = 7,
             .planPosition = 2});
        add({.active = 0, .lastInspection = at(2025, 1, 1), .code = "ABC-4", .designation = "inactivo"});
        add({.active = 2, .lastInspection = at(2025, 1, 1), .code = "ABC-5", .designation = "estado 2"});
        add({.type = 2, .lastInspection = at(2025, 1, 1), .code = "ABC-6", .designation = "hidrante"});
        add({.installation = 2, .lastInspection = at(2025, 1, 1), .code = "ABC-7", .designation = "outra"});
        // The oldest inspection and the only nonzero ApIdEqTroca, so it is the sole row for every
        // age item beyond +30 and for state 7. Its card 0 is what a non-numeric card filter finds.
        add({.lastInspection = at(2024, 1, 1),
             .code = "ZZ-8",
             .designation = "Zona troca",
             .floor = "P2",
             .manufacturer = "9",
             .card = 0,
             .planPosition = 1,
             .exchangedWith = 3});
    }

    // Runs the statement as built and returns CodEquip in the order the database gives the rows,
    // which the order test relies on.
    QStringList codes(const EquipListChoice &choice)
    {
        db::Query q(&connection());
        sqllines::addTo(q, equipment::equipListSql(choice));
        q.open();
        return column(q, QStringLiteral("CodEquip"));
    }
};

struct RowCase {
    const char *name;
    std::function<void(EquipListChoice &)> choose;
    std::set<QString> codes;
};

// "123" does not find "00123", so the manufacturer filter compares text, not numbers. The prefix
// "a" finds "Acção Sul" and "armazém" because both sides are upper-cased. State 6 combined with
// code "zz" finds nothing, which shows that the filters still apply to inactive rows.
TEST_P(ListRows, EachChooserItemAndFilterFindsItsRows)
{
    const RowCase cases[] = {
        {"all active of the type and installation", [](EquipListChoice &) {}, {"ABC-1", "XAB-2", "b-3", "ZZ-8"}},
        {"+30 days is inclusive to the millisecond", [](EquipListChoice &c) { c.state = 1; }, {"ABC-1", "ZZ-8"}},
        {"+60 days", [](EquipListChoice &c) { c.state = 2; }, {"ZZ-8"}},
        {"+180 days", [](EquipListChoice &c) { c.state = 3; }, {"ZZ-8"}},
        {"+365 days", [](EquipListChoice &c) { c.state = 4; }, {"ZZ-8"}},
        {"not active", [](EquipListChoice &c) { c.state = 6; }, {"ABC-4"}},
        {"not active, still filtered",
         [](EquipListChoice &c) {
             c.state = 6;
             c.codeFilter = QStringLiteral("zz");
         },
         {}},
        {"exchanged in place", [](EquipListChoice &c) { c.state = 7; }, {"ZZ-8"}},
        {"code prefix", [](EquipListChoice &c) { c.codeFilter = QStringLiteral("a"); }, {"ABC-1"}},
        {"code anywhere", [](EquipListChoice &c) { c.codeFilter = QStringLiteral("ab"); }, {"ABC-1", "XAB-2"}},
        {"designation with accents",
         [](EquipListChoice &c) { c.designationFilter = QStringLiteral("ção"); },
         {"XAB-2"}},
        {"designation prefix", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("a"); }, {"XAB-2", "b-3"}},
        {"floor prefix", [](EquipListChoice &c) { c.floorFilter = QStringLiteral("p"); }, {"ABC-1", "b-3", "ZZ-8"}},
        {"floor anywhere", [](EquipListChoice &c) { c.floorFilter = QStringLiteral("-1"); }, {"XAB-2"}},
        {"manufacturer exact", [](EquipListChoice &c) { c.makerCodeFilter = QStringLiteral("123"); }, {"XAB-2"}},
        {"manufacturer keeps case", [](EquipListChoice &c) { c.makerCodeFilter = QStringLiteral("AB1"); }, {}},
        {"manufacturer as typed", [](EquipListChoice &c) { c.makerCodeFilter = QStringLiteral("Ab1"); }, {"b-3"}},
        {"id not a number finds id 0", [](EquipListChoice &c) { c.idFilter = QStringLiteral("12x"); }, {}},
        {"id", [](EquipListChoice &c) { c.idFilter = QStringLiteral("2"); }, {"XAB-2"}},
        {"card", [](EquipListChoice &c) { c.cardFilter = QStringLiteral("5"); }, {"XAB-2"}},
        {"card not a number finds card 0", [](EquipListChoice &c) { c.cardFilter = QStringLiteral("x"); }, {"ZZ-8"}},
    };
    // Compared as sets, because these cases do not depend on row order.
    for (const RowCase &c : cases) {
        EquipListChoice choice = baseChoice();
        c.choose(choice);
        const QStringList found = codes(choice);
        EXPECT_EQ(std::set<QString>(found.begin(), found.end()), c.codes) << c.name;
    }
}

// "%" and "_" are the filters' only wildcards: a backslash or a "[" typed by
// the user is a character of the text on every database.
TEST_P(ListRows, FiltersMatchBackslashesAndBracketsAsTyped)
{
    // One designation holds a backslash and the other brackets and a percent sign, characters that
    // some backends treat specially in LIKE.
    addEquip(connection(), {.code = "BS-1", .designation = "C:\\X"});
    addEquip(connection(), {.code = "BR-1", .designation = "[a] 50%"});
    // "\\\\" in the source is two backslashes, so it finds nothing in "C:\X", which has one. "C%X"
    // has three characters, so it becomes "%C%X%" and matches through its wildcard.
    const RowCase cases[] = {
        {"backslash anywhere", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("C:\\X"); }, {"BS-1"}},
        {"two backslashes are two", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("\\\\"); }, {}},
        {"trailing backslash", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("C:\\"); }, {"BS-1"}},
        {"bracket", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("[a]"); }, {"BR-1"}},
        {"percent stays a wildcard", [](EquipListChoice &c) { c.designationFilter = QStringLiteral("C%X"); }, {"BS-1"}},
    };
    for (const RowCase &c : cases) {
        EquipListChoice choice = baseChoice();
        c.choose(choice);
        const QStringList found = codes(choice);
        EXPECT_EQ(std::set<QString>(found.begin(), found.end()), c.codes) << c.name;
    }
}

// Items 1 to 7 on the four listed rows. CodFab sorts as text ("00123" < "123" < "9" < "Ab1") and
// Piso as "-1" < "P0" < "P1" < "P2". No column has ties among these rows, so descending must be
// the exact reverse.
TEST_P(ListRows, OrderChooserSortsBothWays)
{
    const std::pair<int, QStringList> cases[] = {
        {1, {"ABC-1", "XAB-2", "b-3", "ZZ-8"}}, {2, {"ABC-1", "b-3", "XAB-2", "ZZ-8"}},
        {3, {"XAB-2", "b-3", "ABC-1", "ZZ-8"}}, {4, {"XAB-2", "b-3", "ABC-1", "ZZ-8"}},
        {5, {"ZZ-8", "b-3", "XAB-2", "ABC-1"}}, {6, {"ZZ-8", "XAB-2", "b-3", "ABC-1"}},
        {7, {"ABC-1", "XAB-2", "ZZ-8", "b-3"}},
    };
    for (const auto &[item, ascending] : cases) {
        EquipListChoice choice = baseChoice();
        choice.order = item;
        EXPECT_EQ(codes(choice), ascending) << item;
        choice.descending = true;
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(codes(choice), descending) << item;
    }
}

// Runs ListRows on each database backend the suite is instantiated with.
TARNELO_INSTANTIATE_BACKENDS(ListRows);

// "c/ problemas": an open problem recorded at or after the last inspection,
// compared to the millisecond.
class OpenProblems : public testsupport::DatabaseTest {};

// Each equipment gets one open or closed answer to question 1. It is listed only when it is
// active, has a last inspection, its answer has SitParaResolv exactly 1, and the answer is at or
// after that inspection. A null DataUltVist makes the >= comparison fail.
TEST_P(OpenProblems, MatchStampsExactly)
{
    buildReferenceDatabase(connection());
    // The 500 ms part means the one-millisecond rows differ from the stamp only below the second,
    // so matching must keep milliseconds on both backends.
    const QDateTime stamp = at(2025, 3, 10, 14, 0, 0, 500);
    struct Equip {
        const char *code;
        qint32 active;
        QVariant lastInspection;
        QDateTime answered;
        qint32 open;
        bool listed;
    };
    const Equip rows[] = {
        {"same stamp", 1, stamp, stamp, 1, true},
        {"a millisecond before", 1, stamp, stamp.addMSecs(-1), 1, false},
        {"a millisecond after", 1, stamp, stamp.addMSecs(1), 1, true},
        {"solved", 1, stamp, stamp, 0, false},
        {"other code", 1, stamp, stamp, 2, false},
        {"never inspected", 1, QVariant(), stamp, 1, false},
        {"not active", 0, stamp, stamp, 1, false},
    };
    std::set<QString> expected;
    for (const Equip &e : rows) {
        EquipRow row;
        row.active = e.active;
        row.lastInspection = e.lastInspection;
        row.code = QString::fromUtf8(e.code);
        const qint64 id = addEquip(connection(), row);
        // Every row, listed or not, gets its own answer, so the subquery has to tell rows apart by
        // equipment and stamp, not merely find some open answer.
        addAnswer(connection(), {.equipment = id, .question = 1, .when = e.answered, .code = 1, .open = e.open});
        if (e.listed)
            expected.insert(row.code);
    }
    EquipListChoice choice = baseChoice();
    choice.state = equipment::StateWithProblems;
    db::Query q(&connection());
    sqllines::addTo(q, equipment::equipListSql(choice));
    q.open();
    const QStringList found = column(q, QStringLiteral("CodEquip"));
    EXPECT_EQ(std::set<QString>(found.begin(), found.end()), expected);
}

TARNELO_INSTANTIATE_BACKENDS(OpenProblems);

}   // namespace
