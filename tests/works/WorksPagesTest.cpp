// The works window's chart and photos pages on both databases: the works
// member of the 15-day chart and of the photos page.
#include "WorksFixture.h"

#include "logic/PhotoImage.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/ListColumn.h"
#include "tests/support/Screenshot.h"
#include "widgets/FifteenDayChart.h"
#include "widgets/PaginaFotos.h"
#include "widgets/PhotoBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace workstest;

namespace {

// Adds nothing to WorksTest; it gives these page tests their own parameterized suite.
class WorksPages : public WorksTest {};

// Every border of the fifteen days: today's first moment and the end of its
// window, the oldest day, the day before it, and an inactive work.
TEST_P(WorksPages, TheChartCountsActiveWorksByTheDayOfTheirLastInspection)
{
    // The chart counts back from the real current date, so every row is placed relative to it.
    const QDate today = QDate::currentDate();
    addWork(connection(), {.name = "hoje", .lastInspection = QDateTime(today, QTime(0, 0))});
    // 23:59:59 and 99 ms still counts as today; 23:59:59 and 500 ms on the next line falls past
    // the day's window.
    addWork(connection(), {.name = "hoje tarde", .lastInspection = QDateTime(today, QTime(23, 59, 59, 99))});
    addWork(connection(), {.name = "depois da janela", .lastInspection = QDateTime(today, QTime(23, 59, 59, 500))});
    // 14 days back is the oldest day shown; 15 days back is outside the window.
    addWork(connection(), {.name = "há 14 dias", .lastInspection = QDateTime(today.addDays(-14), QTime(8, 0))});
    addWork(connection(), {.name = "há 15 dias", .lastInspection = QDateTime(today.addDays(-15), QTime(8, 0))});
    addWork(connection(),
            {.name = "inactiva", .lastInspection = QDateTime(today.addDays(-1), QTime(8, 0)), .active = 0});
    addWork(connection(), {.name = "outra", .lastInspection = QDateTime(today, QTime(8, 0)), .installation = 2});
    TFObras &w = open();
    // Before the page is entered, the title still holds its initial text.
    EXPECT_EQ(w.Grafico->LbTituloVist->text(), QStringLiteral("nº de obras com vistorias realizadas "));
    ASSERT_TRUE(enter(TFObras::PageCharts));

    // Fifteen values, oldest day first: index 0 holds the work from 14 days back, index 14 today's
    // two; the late, the 15-day-old, the inactive and installation 2's works add nothing.
    QList<qreal> expected(15, 0);
    expected[0] = 1;
    expected[14] = 2;
    EXPECT_EQ(w.Grafico->values(), expected);
    // The title names the window's first and last days as dd.MM.yyyy.
    EXPECT_EQ(w.Grafico->LbTituloVist->text(),
              QStringLiteral("Nº de vistorias realizadas entre ")
                  + today.addDays(-14).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" e ")
                  + today.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(w.Grafico->labels().size(), 15);
    if (GetParam() == testsupport::Backend::SQLite) {
        EXPECT_FALSE(testsupport::saveScreenshot(&w, QStringLiteral("works_chart")).isEmpty());
    }

    // Drawn again at every entry.
    addWork(connection(), {.name = "nova", .lastInspection = QDateTime(today.addDays(-3), QTime(12, 0))});
    ASSERT_TRUE(enter(TFObras::PageList));
    ASSERT_TRUE(enter(TFObras::PageCharts));
    EXPECT_EQ(w.Grafico->values().at(11), 1);
}

TEST_P(WorksPages, PhotosOfTheLastInspectionUntilAllAreAskedFor)
{
    const QDateTime last = at(2025, 4, 9, 15, 20, 11, 345);
    const qint64 work = addWork(connection(), {.name = "Loja", .lastInspection = last});
    // Inspected a day later, so Loja stays first in the list, ordered by inspection.
    const qint64 other = addWork(connection(), {.name = "Outra", .lastInspection = last.addDays(1)});
    const QByteArray a = sitebuilder::photo(1), b = sitebuilder::photo(2), c = sitebuilder::photo(3);
    addWorksPhoto(connection(), work, last, a, QStringLiteral("última a"));
    // Only the first four bytes of a photo: it is listed like the others but shows no picture.
    addWorksPhoto(connection(), work, last, b.left(4), QStringLiteral("última, 4 bytes"));
    addWorksPhoto(connection(), work, last.addDays(-30), c, QStringLiteral("anterior"));
    addWorksPhoto(connection(), other, last, c, QStringLiteral("de outra obra"));
    // Equipment photographs of the same id are not the work's.
    addPhoto(connection(), QStringLiteral("FotosVst"), work, last, c, QStringLiteral("equipamento"));
    TFObras &w = open();
    // The photos page follows the current work, so the list must stand on Loja.
    ASSERT_EQ(w.MSQObras.asInt(QStringLiteral("IdRegObr")), work);
    ASSERT_TRUE(enter(TFObras::PagePhotos));
    TPaginaFotos &page = *w.photosPage;
    // Sorted so the checks do not depend on the page's own order.
    auto remarks = [&page] {
        QStringList found = column(page.MSFotosVst, QStringLiteral("ObsFt"));
        found.sort();
        return found;
    };
    // Only this work's photos from its last inspection; the older photo, the other work's photo
    // and the equipment photo stay out.
    EXPECT_EQ(remarks(), QStringList({"última a", "última, 4 bytes"}));
    EXPECT_EQ(page.CBVisTdsFotos->text(), QStringLiteral("Visualizar fotos de todas as vistorias"));
    page.MSFotosVst.locate(QStringLiteral("ObsFt"), QStringLiteral("última a"));
    // A decodable photo shows the control with the image decoded to the screen box; the truncated
    // one hides the control.
    EXPECT_FALSE(page.FotoCtrl->isHidden());
    EXPECT_EQ(page.FotoCtrl->image(), photo::decode(a, photo::screenBox()).image);
    page.MSFotosVst.locate(QStringLiteral("ObsFt"), QStringLiteral("última, 4 bytes"));
    EXPECT_TRUE(page.FotoCtrl->isHidden());

    if (GetParam() == testsupport::Backend::SQLite) {
        page.MSFotosVst.locate(QStringLiteral("ObsFt"), QStringLiteral("última a"));
        EXPECT_FALSE(testsupport::saveScreenshot(&w, QStringLiteral("works_photos")).isEmpty());
    }

    // Ticking the box adds the photo of the earlier inspection; the other work's and the equipment
    // photo still stay out.
    page.CBVisTdsFotos->click();
    EXPECT_EQ(remarks(), QStringList({"anterior", "última a", "última, 4 bytes"}));
}

TARNELO_INSTANTIATE_BACKENDS(WorksPages);

}   // namespace
