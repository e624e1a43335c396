// What the equipment window's charts count, on each database: the 15-day
// chart's statement through the shared day counting, and the validity pie.

#include "equipment/logic/ChartQueries.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "logic/BulkInsert.h"
#include "logic/DaySlots.h"
#include "tests/support/Rows.h"
#include "widgets/FifteenDayChart.h"

#include <QLabel>

#include <gtest/gtest.h>
#include <numeric>

namespace {

using testrows::at;

class ChartCounts : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection());
    }

    qint64 equip(const QVariant &lastInspection, qint32 type = 1, qint32 active = 1, qint32 installation = 1)
    {
        return testrows::addEquip(connection(),
                                  testrows::inspectedEquipRow(++m_made, lastInspection, type, active, installation));
    }

    // The equipment chart's day counts for installation 1, type 1, with `today` as today.
    std::vector<qint64> counts(const QDate &today, qint32 type = 1)
    {
        ChartDays days = buildDays(today);
        db::Query query(&connection());
        countInspections(query, equipment::inspectedEquipmentLines(),
                         {{QStringLiteral("PAR_ID_INST"), 1}, {QStringLiteral("PAR_TPEQJ"), type}}, days);
        EXPECT_FALSE(query.isActive());
        std::vector<qint64> result;
        for (const ChartDay &d : days)
            result.push_back(d.count);
        return result;
    }

    void validity(qint64 equipment, const QDateTime &expiry, qint32 process = 1, qint32 installation = 1)
    {
        testrows::addValidity(connection(), equipment, process, expiry.addYears(-1), expiry, installation);
    }

private:
    int m_made = 0;
};

TEST_P(ChartCounts, ActiveEquipmentOfTheTypeCountsOnTheDayOfItsLastInspection)
{
    const QDate today(2024, 3, 1);
    const QDate leapDay(2024, 2, 29);
    equip(at(2024, 3, 1));   // 00:00:00.000, as the editor stores it: today
    equip(at(2024, 3, 1, 9, 15, 0, 1));
    equip(at(2024, 3, 1, 9, 15, 0, 1));   // same moment: one row of two
    equip(at(2024, 3, 1, 23, 59, 59, 99));
    equip(at(2024, 3, 1, 23, 59, 59, 500));   // after today's window: outside the statement's range
    equip(QDateTime(leapDay, QTime(8, 0)));
    equip(QDateTime(leapDay, QTime(23, 59, 59, 99)));
    equip(QDateTime(leapDay, QTime(23, 59, 59, 100)));   // in the range, in no day
    equip(at(2024, 2, 16));                              // oldest day
    equip(at(2024, 2, 15, 23, 59, 59, 99));              // 15 days back
    equip(QVariant());                                   // never inspected
    equip(QDateTime(leapDay, QTime(10, 0)), 1, 0);       // inactive
    equip(QDateTime(leapDay, QTime(10, 0)), 2);          // another type
    equip(QDateTime(leapDay, QTime(10, 0)), 1, 1, 2);    // another installation

    std::vector<qint64> expected(15, 0);
    expected[0] = 1;
    expected[13] = 2;
    expected[14] = 4;
    EXPECT_EQ(counts(today), expected);
    EXPECT_EQ(counts(today, 2), (std::vector<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_P(ChartCounts, ADayOfMoreThan65535InspectedItemsKeepsItsWholeCount)
{
    db::Transaction writing(connection());
    BulkInsert rows(connection(), QStringLiteral("Equip"),
                    {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"),
                     QStringLiteral("DataUltVist"), QStringLiteral("DesigEq"), QStringLiteral("ApIdEqTroca")});
    const QDateTime morning = at(2024, 2, 20, 9, 30, 0, 250);
    for (int k = 0; k < 65536; ++k)
        rows.add({1, 1, 1, morning, QStringLiteral("extintor"), 0});
    rows.add({1, 1, 1, at(2024, 2, 20, 18, 0), QStringLiteral("extintor"), 0});
    rows.flush();
    writing.commit();

    const std::vector<qint64> days = counts(QDate(2024, 3, 1));
    EXPECT_EQ(days[4], 65537);
    EXPECT_EQ(std::accumulate(days.cbegin(), days.cend(), qint64(0)), 65537);
}

TEST_P(ChartCounts, ARecordIsValidFromItsExpiryMomentOnAndExpiredBefore)
{
    const QDateTime now = at(2024, 6, 10, 14, 20, 30, 456);
    const qint64 a = equip(QVariant());
    const qint64 b = equip(QVariant());
    validity(a, now);                   // expires exactly now: valid
    validity(a, now.addMSecs(1), 2);    // a second process of the same item counts again
    validity(a, now.addMSecs(-1), 3);   // a millisecond earlier: expired
    validity(b, at(2024, 6, 9, 23, 59, 59, 99));
    validity(b, at(2030, 1, 1), 2);
    validity(equip(QVariant(), 1, 0), at(2030, 1, 1));            // inactive: not counted
    validity(equip(QVariant(), 2), at(2030, 1, 1), 4);            // another type
    validity(equip(QVariant(), 1, 1, 2), at(2030, 1, 1), 1, 2);   // another installation

    db::Query query(&connection());
    int clockReads = 0;
    const equipment::ValidityCounts counts = equipment::countValidity(query, 1, 1, [&] {
        ++clockReads;
        return now;
    });
    EXPECT_EQ(counts.valid, 3);
    EXPECT_EQ(counts.expired, 2);
    EXPECT_EQ(clockReads, 2);   // the moment is read again for the second count
    EXPECT_FALSE(query.isActive());

    const equipment::ValidityCounts none = equipment::countValidity(query, 2, 3, [&] { return now; });
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.expired, 0);
}

// The chart as another window configures it: its own statement (all types
// here), its own title with a suffix. A count that fails leaves the new title
// and the bars as they were.
TEST_P(ChartCounts, AConfiguredChartDrawsItsOwnCountAndKeepsItsBarsWhenTheCountFails)
{
    const QDate today = QDate::currentDate();
    equip(QDateTime(today, QTime(8, 0)), 1);
    equip(QDateTime(today.addDays(-1), QTime(9, 0)), 4);
    equip(QDateTime(today.addDays(-1), QTime(9, 0)), 7, 0);   // inactive

    TGraficoVistorias::Definition definition;
    definition.initialTitle = QStringLiteral("equipamentos vistoriados");
    definition.title = QStringLiteral("Nº de equipamentos vistoriados entre ");
    definition.countLines = {QStringLiteral("Select DataUltVist, Count(*) From Equip Where "),
                             QStringLiteral("ApIdInstEq = :PAR_ID_INST "),
                             QStringLiteral("AND ActivoEq = 1 "),
                             QStringLiteral("AND DataUltVist >= :PAR_DT_INI "),
                             QStringLiteral("AND DataUltVist <= :PAR_DT_FIM "),
                             QStringLiteral("Group By DataUltVist")};
    TGraficoVistorias chart(definition);
    EXPECT_EQ(chart.LbTituloVist->text(), QStringLiteral("equipamentos vistoriados"));

    db::Query query(&connection());
    chart.GraficoVistorias(query, {{QStringLiteral("PAR_ID_INST"), 1}}, QStringLiteral(" Instalação 1"));
    QList<qreal> expected(15, 0);
    expected[13] = 1;
    expected[14] = 1;
    EXPECT_EQ(chart.values(), expected);
    const QString days = today.addDays(-14).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" e ")
        + today.toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(chart.LbTituloVist->text(),
              QStringLiteral("Nº de equipamentos vistoriados entre ") + days + QStringLiteral(" Instalação 1"));

    database().execute(QStringLiteral("Drop Table Equip"));
    EXPECT_THROW(chart.GraficoVistorias(query, {{QStringLiteral("PAR_ID_INST"), 2}}, QStringLiteral(" Instalação 2")),
                 db::DbError);
    EXPECT_TRUE(chart.LbTituloVist->text().endsWith(QStringLiteral(" Instalação 2")));
    EXPECT_EQ(chart.values(), expected);
}

TARNELO_INSTANTIATE_BACKENDS(ChartCounts);

}   // namespace
