/*
 * Checks, on each backend the fixture runs on, that text typed into a filter reaches LIKE with
 * only % and _ as wildcards. SetUp adds nine Equip rows whose designations hold backslashes,
 * brackets, percent and underscore signs, and accented letters in both cases. The test wraps each
 * typed text, upper-cased, in % and binds it once through setLike and once through setParam with a
 * LikePattern. Both ways must return the same codes, in CodEquip order.
 */
#include "db/Query.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/ListColumn.h"
#include "tests/support/TestDatabase.h"

namespace {

// Filters typed by users reach LIKE with "%" and "_" as their only wildcards:
// the same texts find the same rows on every database.
class LikeFilterTest : public testsupport::DatabaseTest {
protected:
    const db::Schema *schema() const override { return &smallSchema(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Each designation holds a character that some LIKE dialect treats specially; L7 and L8
        // carry Ç and Ã in upper and lower case.
        const std::pair<const char *, const char *> rows[] = {
            {"L1", "C:\\X"},        {"L2", "[a] caixa"}, {"L3", "50% cheio"},        {"L4", "500 peças"},
            {"L5", "a_b"},          {"L6", "aXb"},       {"L7", "AÇÃO de formação"}, {"L8", "acção corretiva"},
            {"L9", "Ca\\X e mais"},
        };
        for (const auto &[code, desig] : rows)
            connection().run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip, DesigEq) VALUES (1, ?, ?)"),
                             {QString::fromUtf8(code), QString::fromUtf8(desig)});
    }

    QStringList codes(db::Query &q) { return testrows::column(q, QStringLiteral("CodEquip")); }
};

TEST_P(LikeFilterTest, TheSameTextFindsTheSameRowsOnEveryDatabase)
{
    // "\\\\" is two backslashes, which no row has side by side, so it finds nothing; "50%" also
    // finds "500 peças" and "a_b" also finds "aXb", because typed % and _ stay wildcards.
    const std::pair<const char *, QStringList> cases[] = {
        {"\\", {QStringLiteral("L1"), QStringLiteral("L9")}},
        {"C:\\X", {QStringLiteral("L1")}},
        {"\\\\", {}},
        {"[a]", {QStringLiteral("L2")}},
        {"]", {QStringLiteral("L2")}},
        {"50%", {QStringLiteral("L3"), QStringLiteral("L4")}},
        {"a_b", {QStringLiteral("L5"), QStringLiteral("L6")}},
        {"ção", {QStringLiteral("L7"), QStringLiteral("L8")}},
        {"ÇÃO", {QStringLiteral("L7"), QStringLiteral("L8")}},
        {"ç_o", {QStringLiteral("L7"), QStringLiteral("L8")}},
    };
    db::Query q(&connection());
    // UPPER on the column, matched with toUpper on the pattern, makes "ção" and "ÇÃO" find the
    // same two rows.
    q.addSql(QStringLiteral("Select * from Equip Where UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq "));
    q.addSql(QStringLiteral("Order By CodEquip"));
    for (const auto &[typed, expected] : cases) {
        // Typed "50%" becomes the pattern "%50%%".
        const QString pattern = u'%' + QString::fromUtf8(typed).toUpper() + u'%';
        q.setLike(QStringLiteral("PAR_EdFiltDesigEq"), pattern);
        q.open();
        EXPECT_EQ(codes(q), expected) << typed << " through setLike";
        // A builder's parameter list carries the same pattern as a value.
        q.setParam(QStringLiteral("PAR_EdFiltDesigEq"), QVariant::fromValue(db::LikePattern{pattern}));
        q.open();
        EXPECT_EQ(codes(q), expected) << typed << " through setParam";
    }
}

TARNELO_INSTANTIATE_BACKENDS(LikeFilterTest);

}   // namespace
