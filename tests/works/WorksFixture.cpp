#include "WorksFixture.h"

#include "widgets/JanelaIdBombeiro.h"
#include "works/InsAltObras.h"

#include <QLabel>
#include <QTabWidget>

namespace workstest {

void WorksTest::SetUp()
{
    DatabaseTest::SetUp();
    buildReferenceDatabase(connection());
    context.connection = &connection();
    context.installation = {1, QStringLiteral("Instalação 1")};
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
    return window->Pagina->currentIndex() == target;
}

QStringList WorksTest::names(const db::Query &list)
{
    QStringList found;
    for (int r = 0; r < list.recordCount(); ++r)
        found << list.value(r, QStringLiteral("NomeObr")).toString();
    return found;
}

void WorksTest::keepQuestions(int n)
{
    database().execute(QStringLiteral("Update InstQuestObr Set ActivaQstIQO = 0 Where ApIdInstIQO = 1 AND "
                                      "ApQuestIQO IN (Select IdRegQstObr From QuestoesObr Where PosQstObr > %1)")
                           .arg(n));
}

}   // namespace workstest
