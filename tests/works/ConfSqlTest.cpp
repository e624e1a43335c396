// The SQL of the configuration window's lists and removals, as the system
// writes it: one fragment a line, values only as parameters.
#include "db/LikePattern.h"
#include "works/logic/InspectionFormsSql.h"
#include "works/logic/RouteEquipSql.h"
#include "works/logic/RoutesSql.h"

#include <gtest/gtest.h>

namespace {

// Returns the first parameter whose name matches. An absent name gives an invalid QVariant, so
// toInt on it reads 0.
QVariant param(const sqllines::SqlLines &sql, const QString &name)
{
    for (const auto &[n, v] : sql.params)
        if (n == name)
            return v;
    return {};
}

// Reads the LIKE pattern text carried inside a named parameter.
QString pattern(const sqllines::SqlLines &sql, const QString &name)
{
    return param(sql, name).value<db::LikePattern>().text;
}

// One order chooser case: the chooser item, the direction, the expected Order By line, and the
// state expected in PAR_ACT.
struct OrderCase {
    int item;
    bool descending;
    QString orderLine;
    int active;
};

class FormsOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FormsOrder, EachChooserItemOrdersAndChoosesTheState)
{
    const OrderCase c = GetParam();
    const sqllines::SqlLines sql =
        works::formsListSql({.installation = 7, .order = c.item, .descending = c.descending});
    EXPECT_EQ(sql.lines,
              QStringList({"Select * from VistForm Where ActivaVst = :PAR_ACT AND ApIdInstVst = :PAR_ID_INST ",
                           c.orderLine, c.descending ? " desc" : " asc"}));
    EXPECT_EQ(param(sql, "PAR_ACT").toInt(), c.active);
    EXPECT_EQ(param(sql, "PAR_ID_INST").toInt(), 7);
}

// Items 0 and 2 both order by PosVF, but item 2 lists inactive forms (state 0). Item 1 orders by
// id.
INSTANTIATE_TEST_SUITE_P(Items, FormsOrder,
                         ::testing::Values(OrderCase{0, false, " Order By PosVF", 1},
                                           OrderCase{1, true, " Order By IdRegVst", 1},
                                           OrderCase{2, false, " Order By PosVF", 0}));

TEST(RoutesSql, FilterAndOrderFollowTheFixedLines)
{
    const sqllines::SqlLines sql =
        works::routesListSql({.installation = 3, .form = 12, .description = "ção", .order = 2, .descending = true});
    EXPECT_EQ(sql.lines,
              QStringList({"Select * from Roteiro Where ", "ApIdVistRt = :PAR_ID_VIST ", "AND ActivoRt = :PAR_ACT ",
                           "AND ApIdInstRt = :PAR_INST ", " AND UPPER(DesigRot) LIKE :PAR_EdDesigRot", " Order By Pos",
                           " desc"}));
    // The three-character filter "ção" is upper-cased with its accents kept and wrapped as
    // "%ÇÃO%".
    EXPECT_EQ(pattern(sql, "PAR_EdDesigRot"), QStringLiteral("%ÇÃO%"));
    EXPECT_EQ(param(sql, "PAR_ACT").toInt(), 0);
    EXPECT_EQ(param(sql, "PAR_ID_VIST").toInt(), 12);
}

TEST(FormsSql, OneCharacterIsAPrefixTwoAreAnywhere)
{
    // A one-character filter matches only at the start, for example "é" becomes "É%". Two or more
    // characters match anywhere, for example "ão" becomes "%ÃO%".
    EXPECT_EQ(pattern(works::formsListSql({.description = "é"}), "PAR_EdDesigVst"), QStringLiteral("É%"));
    EXPECT_EQ(pattern(works::formsListSql({.description = "ão"}), "PAR_EdDesigVst"), QStringLiteral("%ÃO%"));
    // An empty description adds no LIKE line at all.
    EXPECT_FALSE(works::formsListSql({}).lines.join("").contains("LIKE"));
}

TEST(RouteEquipSql, TypeFilterOnlyForAChosenType)
{
    const QStringList fixed{"Select * from EquipRot, Equip, TpEquip Where ",
                            "ApIdInstER = :PAR_ID_INST ",
                            "AND ApIdRotER = :PAR_ID_ROT ",
                            "AND ActivoEq = 1 ",
                            "AND IdRegEq   = ApIdEqER ",
                            "AND IdRegTpEq = ApTpEq "};
    // Type 0 adds no type line, so the order line follows the fixed lines directly.
    EXPECT_EQ(works::routeEquipSql(1, 2, 0).lines, fixed + QStringList{"Order By PosER"});
    const sqllines::SqlLines typed = works::routeEquipSql(1, 2, 6);
    // A chosen type inserts its own line before the order line and passes the type as PAR_TP_EQ.
    EXPECT_EQ(typed.lines, fixed + QStringList({"AND ApTpEq = :PAR_TP_EQ ", "Order By PosER"}));
    EXPECT_EQ(param(typed, "PAR_TP_EQ").toInt(), 6);
}

TEST(AvailableSql, FiltersInTheirOrderThenTheRouteCondition)
{
    // Each filter's line is added in a fixed order, and the route condition always comes last.
    const sqllines::SqlLines sql = works::availableEquipSql(
        {.installation = 1, .type = 4, .code = "a", .floor = "p1", .designation = "sala", .equipment = "12x"});
    EXPECT_EQ(
        sql.lines,
        QStringList({"Select * from Equip, TpEquip Where ActivoEq = 1 ",
                     "AND ApTpEq = :PAR_TP_EQUIP AND ApIdInstEq = :PAR_ID_INST ", "AND IdRegTpEq = ApTpEq ",
                     " AND UPPER(CodEquip) LIKE :PAR_EdFltrCodEqPVst", " AND UPPER(Piso) LIKE :PAR_EdFiltrPisoEqpVst",
                     " AND UPPER(DesigEq) LIKE :PAR_FiltrPorVstDesigEq", " AND IdRegEq = :PAR_EdEquipProc",
                     "AND IdRegEq NOT IN ( Select DISTINCT ApIdEqER from EquipRot )"}));
    // "a" is one character, so it becomes the prefix "A%". "p1" has two, so it becomes "%P1%".
    EXPECT_EQ(pattern(sql, "PAR_EdFltrCodEqPVst"), QStringLiteral("A%"));
    EXPECT_EQ(pattern(sql, "PAR_EdFiltrPisoEqpVst"), QStringLiteral("%P1%"));
    // The equipment filter "12x" is not a number, so it is passed as 0 while its line is still
    // present.
    EXPECT_EQ(param(sql, "PAR_EdEquipProc").toLongLong(), 0);   // not a number
    // With onNoRoute off, equipment already placed on a route is no longer excluded.
    EXPECT_FALSE(works::availableEquipSql({.onNoRoute = false}).lines.join("").contains("NOT IN"));
}

TEST(RemovalStatements, ChildrenFirstTheRemovedRecordLast)
{
    // Route entries go first, then routes, then the form itself, so no child row is left pointing
    // at a deleted record.
    EXPECT_EQ(works::formRemovalStatements(9),
              QStringList({"Delete from EquipRot where ApIdVistER = 9", "Delete from Roteiro where ApIdVistRt = 9",
                           "Delete from VistForm where IdRegVst = 9"}));
    EXPECT_EQ(works::routeRemovalStatements(4),
              QStringList({"Delete from EquipRot where ApIdRotER = 4", "Delete from Roteiro where IdRegRt = 4"}));
}

}   // namespace
