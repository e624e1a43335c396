/*
 * Sets up each works test on a reference database with a context for it, scripts the user's side
 * of two modal dialogs, and owns the windows the tests open. SetUp builds `context` before any
 * open or openPage. The works editor counts each run and returns `editor`'s result, or 7 when
 * `editor` is unset. The detail box copies its three labels into `detail` and returns 1. open and
 * openPage delete the previous instance before building a new one, and TearDown deletes whatever
 * the QPointers still hold.
 */
#include "WorksFixture.h"

#include "tests/support/ListColumn.h"
#include "tests/support/TestContext.h"
#include "widgets/JanelaIdBombeiro.h"
#include "works/InsAltObras.h"

#include <QLabel>
#include <QTabWidget>

namespace workstest {

void WorksTest::SetUp()
{
    DatabaseTest::SetUp();
    buildReferenceDatabase(connection());
    context = testsupport::testContext(connection());
    on<TFInsAltObras>([this](TFInsAltObras &ed) {
        ++editorRuns;
        return editor ? editor(ed) : 7;
    });
    on<TFIdBombeiro>([this](TFIdBombeiro &box) {
        detail = QStringList{box.LbIdUser->text(), box.LbQuestao->text(), box.LbResposta->text()};
        return 1;
    });
}

void WorksTest::TearDown()
{
    delete window.data();
    delete page.data();
    DatabaseTest::TearDown();
}

TFObras &WorksTest::open()
{
    delete window.data();
    window = new TFObras(context);
    return *window;
}

TConfObrasPage &WorksTest::openPage()
{
    delete page.data();
    page = new TConfObrasPage(context);
    return *page;
}

bool WorksTest::enter(int target)
{
    window->Pagina->setCurrentIndex(target);
    // The index is read back because the window may refuse a page and keep its current one;
    // comparing is how a refusal shows.
    return window->Pagina->currentIndex() == target;
}

QStringList WorksTest::names(const db::Query &list)
{
    return column(list, QStringLiteral("NomeObr"));
}

void WorksTest::keepQuestions(int n)
{
    // Deactivates installation 1's questions whose PosQstObr is above n, found by their ids in
    // QuestoesObr, so later tests see a grid of n questions.
    database().execute(QStringLiteral("Update InstQuestObr Set ActivaQstIQO = 0 Where ApIdInstIQO = 1 AND "
                                      "ApQuestIQO IN (Select IdRegQstObr From QuestoesObr Where PosQstObr > %1)")
                           .arg(n));
}

}   // namespace workstest
