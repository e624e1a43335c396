// The charts page of the equipment window on each database: the validity pie
// with its counts and the 15-day chart, drawn on every entry to the page; and
// both pages of this unit against a database the site builder made.

#include "equipment/PaginaGraficos.h"
#include "ScreensFixture.h"
#include "db/Query.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/ListColumn.h"
#include "widgets/FifteenDayChart.h"
#include "widgets/PaginaFotos.h"

#include <QLabel>
#include <QMap>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <numeric>
#include <set>

namespace screenstest {
namespace {

using testrows::at;

// A stamp on the local date `days` before today at the given time. Milliseconds default to 0.
QDateTime daysAgo(int days, int hh, int mm = 0, int ss = 0, int ms = 0)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hh, mm, ss, ms));
}

// Builds the 15 expected bars, oldest first: index 14 is today and index 0 is 14 days ago.
// Example: {{0, 2}, {1, 1}, {14, 1}} sets values[14]=2, values[13]=1 and values[0]=1. A repeated
// day keeps the last count given.
QList<qreal> bars(std::initializer_list<std::pair<int, qreal>> daysAgoAndCount)
{
    QList<qreal> values(15, 0);
    for (const auto &[ago, count] : daysAgoAndCount)
        values[14 - ago] = count;
    return values;
}

class ChartsPage : public ScreensTest {
protected:
    qint64 equip(const QVariant &lastInspection, qint32 type = 1, qint32 active = 1)
    {
        // The pre-incremented m_made gives each made row its own sequence number.
        return testrows::addEquip(connection(), testrows::inspectedEquipRow(++m_made, lastInspection, type, active));
    }
    void validity(qint64 equipment, const QDateTime &expiry, qint32 process = 1)
    {
        // The earlier date of each validity is set one year before the expiry.
        testrows::addValidity(connection(), equipment, process, expiry.addYears(-1), expiry);
    }

    TPaginaGraficos &page() { return *window->chartsPage; }

    // A pie slice reduced to its value and colour, compared with the defaulted ==.
    struct Slice {
        qreal value;
        QColor colour;
        bool operator==(const Slice &) const = default;
    };
    std::vector<Slice> slices()
    {
        std::vector<Slice> list;
        for (QPieSlice *s : page().validitySeries()->slices())
            list.push_back({s->value(), s->color()});
        return list;
    }

    int m_made = 0;
};

const QColor green(0, 128, 0), red(255, 0, 0);

TEST_P(ChartsPage, EachEntryCountsValidityAndTheLastFifteenDaysAfresh)
{
    const qint64 a = equip(daysAgo(0, 9));
    equip(daysAgo(0, 0));   // 00:00:00.000, as the editor stores it
    equip(daysAgo(1, 23, 59, 59, 99));
    equip(daysAgo(1, 23, 59, 59, 500));   // after its day's window
    equip(daysAgo(14, 0));
    equip(daysAgo(15, 12));        // before the fifteen days
    equip(daysAgo(1, 12), 1, 0);   // inactive
    equip(daysAgo(1, 12), 2);      // another type
    validity(a, at(2099, 1, 1, 23, 59, 59, 99));
    validity(a, at(2099, 1, 1, 23, 59, 59, 99), 2);
    validity(a, at(2001, 1, 1, 23, 59, 59, 99), 3);

    open(1);
    EXPECT_EQ(page().Grafico->LbTituloVist->text(), QStringLiteral("equipamentos vistoriados"));
    // Before the page is first entered the chart holds no values and only its short title.
    EXPECT_EQ(page().Grafico->values(), QList<qreal>());
    ASSERT_TRUE(enter(TFExtintores::PageCharts));
    EXPECT_EQ(page().LbValidadeOK->text(), QStringLiteral("2"));
    EXPECT_EQ(page().LbVencimento->text(), QStringLiteral("1"));
    EXPECT_EQ(slices(), (std::vector<Slice>{{2, green}, {1, red}}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(page().Grafico->LbTituloVist->text(),
              QStringLiteral("Nº de equipamentos vistoriados entre %1 e %2")
                  .arg(today.addDays(-14).toString(QStringLiteral("dd.MM.yyyy")),
                       today.toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_EQ(page().Grafico->values(), bars({{0, 2}, {1, 1}, {14, 1}}));
    QStringList labels;
    // The labels run from the oldest day to today, matching the order of the bars.
    for (int k = 14; k >= 0; --k)
        labels << weekdayText(today.addDays(-k));
    EXPECT_EQ(page().Grafico->labels(), labels);
    screenshot(QStringLiteral("charts_page"));

    // Nothing redraws the page until it is entered again.
    validity(equip(daysAgo(3, 8)), at(2002, 5, 5, 23, 59, 59, 99));
    // Leaving and entering again redraws the page. The new row adds one expired validity (2 in
    // all) and a bar three days ago.
    ASSERT_TRUE(enter(TFExtintores::PageList));
    EXPECT_EQ(page().LbVencimento->text(), QStringLiteral("1"));
    ASSERT_TRUE(enter(TFExtintores::PageCharts));
    EXPECT_EQ(page().LbVencimento->text(), QStringLiteral("2"));
    EXPECT_EQ(slices(), (std::vector<Slice>{{2, green}, {2, red}}));
    EXPECT_EQ(page().Grafico->values(), bars({{0, 2}, {1, 1}, {3, 1}, {14, 1}}));
}

// Type 3 has no rows. Both slices are still present with their colours at value 0, and the chart
// shows 15 zero bars.
TEST_P(ChartsPage, ATypeWithoutRecordsShowsZeros)
{
    equip(daysAgo(2, 10), 1);
    open(3);
    ASSERT_TRUE(enter(TFExtintores::PageCharts));
    EXPECT_EQ(page().LbValidadeOK->text(), QStringLiteral("0"));
    EXPECT_EQ(page().LbVencimento->text(), QStringLiteral("0"));
    EXPECT_EQ(slices(), (std::vector<Slice>{{0, green}, {0, red}}));
    EXPECT_EQ(page().Grafico->values(), QList<qreal>(15, 0));
    screenshot(QStringLiteral("charts_page_empty"));
}

TARNELO_INSTANTIATE_BACKENDS(ChartsPage);

// A database of the site builder: every photographed inspection shares its
// stamp with the equipment's last inspection or an earlier one.
class FixtureScreens : public ScreensTest {
protected:
    void buildDatabase() override
    {
        // The fixed seed makes the built rows the same on every run. There are 2 installations of
        // 200 equipment with about 3 inspections each and a photo for every inspection. The 20
        // days spread some stamps beyond the 15-day chart. No forms or works are built.
        sitebuilder::Spec spec;
        spec.seed = 11;
        spec.installations = 2;
        spec.equipmentPerInstallation = 200;
        spec.inspectionsPerEquipment = 3.0;
        spec.photoEvery = 1;
        spec.days = 20;
        spec.formsPerInstallation = 0;
        spec.worksPerInstallation = 0;
        sitebuilder::build(connection(), spec);
    }

    // Names must be given in lower case, because rows() stores its keys lowered.
    static QVariant field(const QVariantMap &row, const char *name) { return row.value(QString::fromLatin1(name)); }

    // Every row of a table, read once; fields by their names in lower case.
    std::vector<QVariantMap> rows(const QString &table)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from ") + table);
        q.open();
        std::vector<QVariantMap> all;
        for (q.first(); !q.eof(); q.next()) {
            QVariantMap row;
            // Lowering the keys lets the same names read the rows whatever case each backend
            // reports.
            for (const QString &field : q.fieldNames())
                row.insert(field.toLower(), q.value(field));
            all.push_back(row);
        }
        return all;
    }
};

TEST_P(FixtureScreens, BothPagesAgreeWithTheRowsTheyCount)
{
    // Expected figures are recomputed from raw rows, limited to installation 1, type 1 and active.
    // Bars follow the page's window: 0 to 14 days ago with a time no later than 23:59:59.099. A
    // null stamp is invalid and gives -1, so it is skipped.
    const qint32 type = 1;
    const QDate today = QDate::currentDate();
    const QDateTime now = QDateTime::currentDateTime();
    QList<qreal> expectedBars(15, 0);
    std::set<qint64> counted;   // active equipment of the type in installation 1
    for (const QVariantMap &e : rows(QStringLiteral("Equip"))) {
        if (field(e, "apidinsteq").toInt() != 1 || field(e, "aptpeq").toInt() != type
            || field(e, "activoeq").toInt() != 1)
            continue;
        counted.insert(field(e, "idregeq").toLongLong());
        const QDateTime last = field(e, "dataultvist").toDateTime();
        const qint64 ago = last.isValid() ? last.date().daysTo(today) : -1;
        if (ago >= 0 && ago < 15 && last.time() <= QTime(23, 59, 59, 99))
            ++expectedBars[14 - int(ago)];
    }
    int valid = 0, expired = 0;
    // Validity records count only for equipment in `counted`. They are valid if they expire at or
    // after the time read before the window opens, and expired otherwise.
    for (const QVariantMap &v : rows(QStringLiteral("EquipProcVal"))) {
        if (counted.count(field(v, "apeqval").toLongLong()))
            ++(field(v, "datavalidade").toDateTime() >= now ? valid : expired);
    }
    QMap<qint64, QList<qint64>> photosByStamp;   // equipment -> photos stamped with its last inspection
    QMap<qint64, QDateTime> lastInspection;
    for (const QVariantMap &e : rows(QStringLiteral("Equip")))
        lastInspection.insert(field(e, "idregeq").toLongLong(), field(e, "dataultvist").toDateTime());
    int photographed = 0;
    for (const QVariantMap &f : rows(QStringLiteral("FotosVst"))) {
        const qint64 owner = field(f, "apeqobrft").toLongLong();
        // A photo is expected on the photos page only when its stamp equals its owner's last
        // inspection.
        if (field(f, "dataft").toDateTime() == lastInspection.value(owner))
            photosByStamp[owner] << field(f, "idregft").toLongLong();
    }

    open(type);
    ASSERT_TRUE(enter(TFExtintores::PageCharts));
    TPaginaGraficos &charts = *window->chartsPage;
    EXPECT_EQ(charts.Grafico->values(), expectedBars);
    // Each expected list is sorted, so the page must list photos in ascending IdRegFt.
    for (QList<qint64> &ids : photosByStamp)
        std::sort(ids.begin(), ids.end());
    // Non-zero totals keep the comparisons from passing on an empty database.
    EXPECT_GT(std::accumulate(expectedBars.cbegin(), expectedBars.cend(), 0.0), 0);
    EXPECT_EQ(charts.LbValidadeOK->text(), QString::number(valid));
    EXPECT_EQ(charts.LbVencimento->text(), QString::number(expired));
    EXPECT_GT(valid + expired, 0);

    // The window's list must hold exactly the counted equipment.
    ASSERT_EQ(window->MSEquip.recordCount(), int(counted.size()));
    TPaginaFotos &photos = *window->photosPage;
    for (int r = 0; r < window->MSEquip.recordCount(); ++r) {
        // Each record is selected from the list page before the photos page is entered for it. The
        // photo control is hidden exactly when that equipment has no listed photo.
        ASSERT_TRUE(enter(TFExtintores::PageList));
        window->MSEquip.moveTo(r);
        ASSERT_TRUE(enter(TFExtintores::PagePhotos));
        const qint64 id = window->MSEquip.asInt(QStringLiteral("IdRegEq"));
        const QList<qint64> listed = testrows::column<qint64>(photos.MSFotosVst, QStringLiteral("IdRegFt"));
        EXPECT_EQ(listed, photosByStamp.value(id)) << "equipment " << id;
        EXPECT_EQ(photos.FotoCtrl->isHidden(), listed.isEmpty()) << "equipment " << id;
        photographed += listed.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(photographed, 0);
}

TARNELO_INSTANTIATE_BACKENDS(FixtureScreens);

}   // namespace
}   // namespace screenstest
