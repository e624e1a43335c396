// The reports window's 15-day chart: every type of the chooser's installation
// of the moment, counted by day within the day's window, titled with the
// chooser's current text.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/ScriptedUser.h"
#include "tests/support/WhenProgressShows.h"

#include "logic/DaySlots.h"
#include "reports/GestaoRelatorios.h"
#include "widgets/FifteenDayChart.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>

using namespace testrows;
using namespace reportstest;

namespace {

class QuickChartTest : public ReportsTest {
protected:
    void inspected(qint32 type, const QDateTime &when, qint32 active = 1, qint32 installation = 1)
    {
        EquipRow row = equipRow(QStringLiteral("E%1").arg(++m_items), type, active, installation);
        row.lastInspection = when;
        addEquip(connection(), row);
    }
    QString title(const QString &installation) const
    {
        const ChartDays days = buildDays(QDate::currentDate());
        return daysTitle(QStringLiteral("Nº de equipamentos vistoriados entre "), days) + QLatin1Char(' ')
            + installation;
    }

private:
    int m_items = 0;
};

TEST_P(QuickChartTest, DesignTexts)
{
    auto w = window();
    const QChart *chart = w->Grafico->Grafico->chart();
    EXPECT_EQ(chart->objectName(), QStringLiteral("ChartPane 0"));
    EXPECT_EQ(chart->title(), QStringLiteral("dias da semana"));
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_EQ(chart->series()[0]->name(), QStringLiteral("Serie 0"));
    EXPECT_EQ(chart->series()[0]->type(), QAbstractSeries::SeriesTypeStackedBar);
    EXPECT_EQ(chart->axes(Qt::Horizontal).value(0)->titleText(), QStringLiteral("datas"));
    EXPECT_EQ(chart->axes(Qt::Vertical).value(0)->titleText(), QStringLiteral("nº equip. vistoriados"));
    EXPECT_EQ(w->Grafico->LbTituloVist->text(), QStringLiteral("equipamentos vistoriados"));
}

// Every type counts; inactive items, other installations and moments outside
// the days' windows do not.
TEST_P(QuickChartTest, CountsEveryTypeWithinTheDaysWindows)
{
    const QDate today = QDate::currentDate();
    const QDate first = today.addDays(-14);
    inspected(1, QDateTime(first, QTime(0, 0)));                          // the oldest day's first moment
    inspected(3, QDateTime(first.addDays(-1), QTime(23, 59, 59, 999)));   // before the range
    inspected(10, QDateTime(today, QTime(23, 59, 59, 99)));               // today's last moment
    inspected(4, QDateTime(today, QTime(23, 59, 59, 100)));               // after the range
    inspected(5, QDateTime(today.addDays(-3), QTime(23, 59, 59, 500)));   // between a day's end and midnight
    inspected(6, QDateTime(today.addDays(-3), QTime(8, 0)));
    inspected(7, QDateTime(today.addDays(-3), QTime(17, 30)));
    inspected(2, QDateTime(today.addDays(-3), QTime(9, 0)), 0);      // inactive
    inspected(2, QDateTime(today.addDays(-3), QTime(9, 0)), 1, 2);   // another installation

    auto w = window();
    w->BtVerifVist->click();
    QList<qreal> expected(15, 0);
    expected[0] = 1;
    expected[11] = 2;
    expected[14] = 1;
    EXPECT_EQ(w->Grafico->values(), expected);
    EXPECT_EQ(w->Grafico->labels().value(14), weekdayText(today));
    EXPECT_EQ(w->Grafico->LbTituloVist->text(), title(QStringLiteral("Centro Comercial Sol")));
}

// A second click counts again: the same chart, or the chooser's new
// installation named in the title, also in group mode.
TEST_P(QuickChartTest, ASecondClickCountsTheChoosersInstallationOfTheMoment)
{
    const QDate today = QDate::currentDate();
    inspected(1, QDateTime(today, QTime(9, 0)));
    inspected(1, QDateTime(today.addDays(-1), QTime(9, 0)), 1, 2);
    inspected(1, QDateTime(today.addDays(-1), QTime(10, 0)), 1, 2);
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group mode" : "one installation");
        chooser = {1, QStringLiteral("Centro Comercial Sol")};
        auto w = window(group);
        w->BtVerifVist->click();
        QList<qreal> first(15, 0);
        first[14] = 1;
        EXPECT_EQ(w->Grafico->values(), first);
        w->BtVerifVist->click();
        EXPECT_EQ(w->Grafico->values(), first);

        chooser = {2, QStringLiteral("Armazém Norte")};
        w->BtVerifVist->click();
        QList<qreal> second(15, 0);
        second[13] = 2;
        EXPECT_EQ(w->Grafico->values(), second);
        EXPECT_EQ(w->Grafico->LbTituloVist->text(), title(QStringLiteral("Armazém Norte")));
        EXPECT_EQ(w->installationLabel(), QStringLiteral("Centro Comercial Sol"));
    }
}

// The chart and the reports read the window's MSEquip: asked for while a
// report of the window runs, the chart is refused with a word and the report
// runs to its end; afterwards the chart is drawn.
TEST_P(QuickChartTest, WhileAReportOfTheWindowRunsTheChartWaits)
{
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(9, 0));
    const qint64 question = addQuestion(connection(), QStringLiteral("Selo intacto?"));
    for (int i = 1; i <= 3; ++i) {
        EquipRow row = equipRow(QStringLiteral("EXT-%1").arg(i), 1);
        row.designation = QStringLiteral("Local EXT-%1").arg(i);
        row.lastInspection = today;
        addAnswer(connection(),
                  {.equipment = addEquip(connection(), row),
                   .question = qint32(question),
                   .when = today,
                   .code = 1,
                   .open = 1});
    }
    auto w = window();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    const testsupport::WhenProgressShows meanwhile(QStringLiteral("Equip.:Local EXT-2"),
                                                   [&] { w->BtVerifVist->click(); });
    w->BtVistoriasCProb->click();
    ASSERT_TRUE(meanwhile.happened());
    EXPECT_EQ(user.messages, QStringList{QString::fromUtf8(TFGestaoRelatorios::kChartWaitsForReport)});
    const Read read = readBoth(chosen);
    QStringList items;
    for (int r = 5; !read.sheet().text(r, 4).isEmpty(); ++r)
        if (read.sheet().text(r, 4).startsWith(QStringLiteral("Local")))
            items << read.sheet().text(r, 4);
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("Local EXT-1"), QStringLiteral("Local EXT-2"), QStringLiteral("Local EXT-3")}));
    EXPECT_TRUE(w->Grafico->values().isEmpty()) << "drawn while the report ran";

    w->BtVerifVist->click();
    QList<qreal> drawn(15, 0);
    drawn[14] = 3;
    EXPECT_EQ(w->Grafico->values(), drawn);
}

TARNELO_INSTANTIATE_BACKENDS(QuickChartTest);

}   // namespace
