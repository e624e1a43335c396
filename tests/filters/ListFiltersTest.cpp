// The filter edits of the lists as each list's builder binds them, run on both
// databases: id and record-card filters beyond their 32-bit columns, and the
// one-character LIKE filters, which search a prefix whatever the character.
#include "db/DbError.h"
#include "db/Query.h"
#include "equipment/logic/EquipListQuery.h"
#include "equipment/logic/EquipPickerSql.h"
#include "equipment/logic/ValidityPageSql.h"
#include "tests/support/ListColumn.h"
#include "tests/support/Rows.h"
#include "tests/support/WorksRows.h"
#include "works/logic/RouteEquipSql.h"
#include "works/logic/WorksListQuery.h"

#include <functional>

using namespace testrows;

namespace {

// U+1F525 and U+20000: one character each, of two UTF-16 units.
const QString kFire = QString::fromUtf8("\xF0\x9F\x94\xA5");
const QString kIdeograph = QString::fromUtf8("\xF0\xA0\x80\x80");

using Builder = std::function<sqllines::SqlLines(const QString &typed)>;

class ListFilters : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection(), 1);
        // For each character, an item whose code and name begin with it and one whose end with it.
        for (const QString &c : {kFire, kIdeograph, QStringLiteral("Z")}) {
            addEquip(connection(), {.code = c + QStringLiteral("-1"), .designation = c, .card = 7});
            addEquip(connection(), {.code = QStringLiteral("A-") + c, .designation = c});
            addWork(connection(), {.name = c + QStringLiteral(" obra")});
            addWork(connection(), {.name = QStringLiteral("obra ") + c});
        }
        firstEquip = count(connection(), QStringLiteral("Select Min(IdRegEq) from Equip"));
        firstWork = count(connection(), QStringLiteral("Select Min(IdRegObr) from Obras"));
        addValidity(connection(), firstEquip, 1, at(2025, 1, 1), at(2026, 1, 1));
    }

    // The values of `field` in the rows the builder's statement lists for
    // `typed`, sorted; the database's refusal instead, when it refuses.
    QStringList listed(const Builder &builder, const QString &typed, const QString &field)
    {
        db::Query q(&connection());
        try {
            sqllines::reopen(q, builder(typed));
        } catch (const db::DbError &e) {
            return {QString::fromUtf8(e.what())};
        }
        QStringList values = column(q, field);
        values.sort();
        return values;
    }

    qint64 firstEquip = 0, firstWork = 0;
};

// A number that no 32-bit column holds lists nothing, on both databases and
// without an error, in every id and record-card filter of the program; a
// number it holds finds its rows.
TEST_P(ListFilters, IdFiltersBeyondTheirColumnsListNothing)
{
    using namespace equipment;
    const struct {
        const char *list;
        Builder builder;
        QString field;   // the column the filter compares
        qint64 held;     // a value of that column
    } filters[] = {
        {"equipment list, id",
         [](const QString &t) { return equipListSql({.equipType = 1, .installationId = 1, .idFilter = t}); },
         QStringLiteral("IdRegEq"), firstEquip},
        {"equipment list, record card",
         [](const QString &t) { return equipListSql({.equipType = 1, .installationId = 1, .cardFilter = t}); },
         QStringLiteral("IdFicha"), 7},
        {"validity page",
         [](const QString &t) {
             return validity::validityPageSql({.installationId = 1, .processId = 1, .idFilter = t});
         },
         QStringLiteral("IdRegEq"), firstEquip},
        {"equipment picker",
         [](const QString &t) { return equipPickerSql({.installationId = 1, .equipType = 1, .idFilter = t}); },
         QStringLiteral("IdRegEq"), firstEquip},
        {"configuration window, available equipment",
         [](const QString &t) { return works::availableEquipSql({.installation = 1, .type = 1, .equipment = t}); },
         QStringLiteral("IdRegEq"), firstEquip},
        {"works list", [](const QString &t) { return works::worksListSql({.installationId = 1, .idFilter = t}); },
         QStringLiteral("IdRegObr"), firstWork},
    };
    for (const auto &filter : filters) {
        SCOPED_TRACE(filter.list);
        const QString held = QString::number(filter.held);
        const QStringList found = listed(filter.builder, held, filter.field);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found, QStringList(found.size(), held));
        for (const char *typed :
             {"9999999999", "2147483648", "-2147483649", " 4294967297", "99999999999999999999999"}) {
            SCOPED_TRACE(typed);
            EXPECT_EQ(listed(filter.builder, QString::fromLatin1(typed), filter.field), QStringList());
        }
    }
}

// One character, also one of two UTF-16 units, is sought at the start; two
// anywhere.
TEST_P(ListFilters, OneCharacterIsAPrefixWhateverItsUnits)
{
    const struct {
        Builder builder;
        QString field;
        QString before;   // what stands before the character in the other item
    } filters[] = {
        {[](const QString &t) {
             return equipment::equipListSql({.equipType = 1, .installationId = 1, .codeFilter = t});
         },
         QStringLiteral("CodEquip"), QStringLiteral("-")},
        {[](const QString &t) { return works::worksListSql({.installationId = 1, .nameFilter = t}); },
         QStringLiteral("NomeObr"), QStringLiteral(" ")},
    };
    for (const auto &filter : filters) {
        SCOPED_TRACE(filter.field.toStdString());
        for (const QString &c : {kFire, kIdeograph, QStringLiteral("z")}) {
            SCOPED_TRACE(c.toStdString());
            const QStringList prefixed = listed(filter.builder, c, filter.field);
            ASSERT_EQ(prefixed.size(), 1) << prefixed.join(u' ').toStdString();
            EXPECT_TRUE(prefixed.first().startsWith(c.toUpper()));
            const QStringList inside = listed(filter.builder, filter.before + c, filter.field);
            ASSERT_EQ(inside.size(), 1) << inside.join(u' ').toStdString();
            EXPECT_TRUE(inside.first().endsWith(c.toUpper()));
        }
    }
}

TARNELO_INSTANTIATE_BACKENDS(ListFilters);

}   // namespace
