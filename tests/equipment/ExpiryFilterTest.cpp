// The expiry filter at its borders, on the database, through the SQL of both
// validity lists (the equipment window's page and the validity-management window).

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "db/Query.h"
#include "equipment/logic/ExpiryFilter.h"
#include "equipment/logic/ValidityDates.h"
#include "equipment/logic/ValidityManagementSql.h"
#include "equipment/logic/ValidityPageSql.h"
#include "logic/CalendarDays.h"
#include "tests/support/ListColumn.h"

#include <QSet>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// The moment the lists are built: 1 March of a leap year, so that the day
// counts run back across 29 February.
const QDateTime kNow = at(2024, 3, 1, 10, 20, 30, 456);

struct Record {
    const char *code;
    QDateTime validUntil;
};

// Around each border: a record just inside and one just outside.
const std::vector<Record> kRecords = {
    {"agora", kNow},                    // expires exactly now: still valid
    {"agora-1ms", kNow.addMSecs(-1)},   // a millisecond earlier: expired
    {"amanha", dayEnd(QDate(2024, 3, 2))},
    {"d30", dayEnd(QDate(2024, 1, 31))},        // 30 days before today
    {"d31-00h", at(2024, 1, 31, 0, 0, 0, 0)},   // same day, at midnight (an import)
    {"d31", dayEnd(QDate(2024, 1, 30))},
    {"d60", dayEnd(QDate(2024, 1, 1))},
    {"d61", dayEnd(QDate(2023, 12, 31))},
    {"d180", dayEnd(QDate(2023, 9, 3))},
    {"d181", dayEnd(QDate(2023, 9, 2))},
    {"d365", dayEnd(QDate(2023, 3, 2))},
    {"d366", dayEnd(QDate(2023, 3, 1))},
};

struct Case {
    int item;
    QSet<QString> listed;
};

QSet<QString> all()
{
    QSet<QString> codes;
    for (const Record &r : kRecords)
        codes << QString::fromUtf8(r.code);
    return codes;
}

QSet<QString> codes(std::initializer_list<const char *> list)
{
    QSet<QString> s;
    for (const char *c : list)
        s << QString::fromUtf8(c);
    return s;
}

const std::vector<Case> kCases = {
    {validity::ExpiryAll, all()},
    {validity::ExpiryValid, codes({"agora", "amanha"})},
    {validity::ExpiryExpired, all() - codes({"agora", "amanha"})},
    {validity::ExpiryExpired30, codes({"d31-00h", "d31", "d60", "d61", "d180", "d181", "d365", "d366"})},
    {validity::ExpiryExpired60, codes({"d61", "d180", "d181", "d365", "d366"})},
    {validity::ExpiryExpired180, codes({"d181", "d365", "d366"})},
    {validity::ExpiryExpired365, codes({"d366"})},
    {-1, all()},
    {7, all()},
};

class ExpiryFilterTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
        for (const Record &r : kRecords) {
            const qint64 id = addEquip(connection(), equipRow(QString::fromUtf8(r.code)));
            addValidity(connection(), id, 4, r.validUntil.addDays(-365), r.validUntil);
        }
        // Inactive equipment is never listed, whatever its dates.
        for (const Record &r : kRecords) {
            const qint64 id = addEquip(connection(), equipRow(QStringLiteral("inactivo"), 2, 0));
            addValidity(connection(), id, 4, r.validUntil.addDays(-365), r.validUntil);
        }
        // Another process and another installation stay out of the list.
        const qint64 other = addEquip(connection(), equipRow(QStringLiteral("outro")));
        addValidity(connection(), other, 1, kNow, kNow.addDays(10));
        const qint64 elsewhere = addEquip(connection(), equipRow(QStringLiteral("inst2"), 2, 1, 2));
        addValidity(connection(), elsewhere, 4, kNow, kNow.addDays(10), 2);
    }

    QSet<QString> listed(const sqllines::SqlLines &sql)
    {
        db::Query q(&connection());
        sqllines::addTo(q, sql);
        q.open();
        const QStringList found = column(q, QStringLiteral("CodEquip"));
        return QSet<QString>(found.begin(), found.end());
    }
};

TEST_P(ExpiryFilterTest, EachItemAtItsBordersInBothLists)
{

    for (const Case &c : kCases) {
        validity::ValidityPageChoice page;
        page.installationId = 1;
        page.processId = 4;
        page.expiryItem = c.item;
        page.now = kNow;
        EXPECT_EQ(listed(validity::validityPageSql(page)), c.listed) << "page, item " << c.item;

        validity::ValidityManagementChoice management;
        management.installationId = 1;
        management.equipType = 2;
        management.processId = 4;
        management.expiryItem = c.item;
        management.now = kNow;
        EXPECT_EQ(listed(validity::validityManagementSql(management)), c.listed)
            << "management window, item " << c.item;
    }
}

TARNELO_INSTANTIATE_BACKENDS(ExpiryFilterTest);

}   // namespace
