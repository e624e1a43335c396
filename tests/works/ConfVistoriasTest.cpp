// The configuration window on both databases: creation, access rules, the
// chain of the three lists and the filters and orders of each.
#include "ConfFixture.h"

#include "tests/support/MenuCodeGuard.h"
#include "tests/support/WorksRows.h"
#include "widgets/JanelaAguProcess.h"
#include "works/ConfObrasPage.h"
#include "works/Register.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <memory>

using namespace conftest;

namespace {

// Window fixture; the shared setup comes from ConfTest.
class ConfWindow : public ConfTest {};

// Counts the rebuilds of a list: its grid is reset once per rebuild; an
// emptying of the list (its statement has no parameter) does not count.
class Rebuilds {
public:
    // Both the grid and the list are held by reference through the connection, so they must
    // outlive this counter.
    Rebuilds(QTableView *grid, const db::Query &list)
    {
        QObject::connect(grid->model(), &QAbstractItemModel::modelReset, &m_context, [this, &list] {
            // A reset counts only while the list is open on a parameterised statement, which keeps
            // resets from emptying the list out of the count.
            if (list.isActive() && list.text().contains(QLatin1String(":PAR_")))
                ++m_count;
        });
    }
    int count() const { return m_count; }

private:
    // Owns the connection, so the connection is dropped when the counter is destroyed.
    QObject m_context;
    int m_count = 0;
};

TEST_P(ConfWindow, OpensOnTheFirstFormItsFirstRouteAndThatRoutesEquipment)
{
    TFConfVistorias &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VISTORIAS"));
    EXPECT_EQ(w.Pagina->currentIndex(), 0);
    EXPECT_EQ(w.Pagina->tabText(0), QStringLiteral("Conf. vistorias  Eq. Segurança "));
    EXPECT_EQ(w.Pagina->tabText(1), QStringLiteral("Conf. vistorias Obras "));
    EXPECT_EQ(w.LbInstalacao->text(), QStringLiteral("Instalação 1"));
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Inspecção geral", "Secção B"}));
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Piso 0", "Piso 1"}));
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E1", "E2"}));
    // Route entries are listed in PosER order.
    EXPECT_EQ(column(w.MSEquipRot, "PosER"), QStringList({"10", "20"}));
    // The available-equipment list stays closed until management mode is switched on.
    EXPECT_FALSE(w.MSEquip.isActive());   // the available list opens with the management set

    // Every type of the installation, once in each chooser; the filter's first item is "????".
    EXPECT_EQ(w.CBTipoEquip->count(), 10);
    ASSERT_EQ(w.CBTipoEquipFiltrEqv->count(), 11);
    EXPECT_EQ(w.CBTipoEquipFiltrEqv->itemText(0), QStringLiteral("????"));
    EXPECT_EQ(w.cTpEquipEsc.size(), 10u);
    EXPECT_EQ(w.cTpEquipFiltEqv, w.cTpEquipEsc);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w.CBTipoEquip->itemText(k), w.CBTipoEquipFiltrEqv->itemText(k + 1));
    EXPECT_EQ(w.CBTipoEquip->currentIndex(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(ConfWindow, AnInstallationWithoutTypesLeavesTheChoosersEmpty)
{
    database().execute(QStringLiteral("Delete from InstTpEq where ApIdInstITE = 1"));
    TFConfVistorias &w = open();
    EXPECT_EQ(w.CBTipoEquip->count(), 0);
    EXPECT_EQ(w.CBTipoEquipFiltrEqv->count(), 1);
    // Switching on management opens the available list, which stays empty with no types.
    w.CBGestaoEqVist->click();
    EXPECT_TRUE(w.MSEquip.isActive());
    EXPECT_TRUE(w.MSEquip.isEmpty());
}

TEST_P(ConfWindow, OnlyTheFirstFiftyTypesBecomeChoices)
{
    for (int k = 0; k < 45; ++k)
        addType(connection(), QStringLiteral("Tipo %1").arg(k));
    TFConfVistorias &w = open();
    // Both choosers and the id vector stop at 50 entries, even though more types exist.
    EXPECT_EQ(w.CBTipoEquip->count(), 50);
    EXPECT_EQ(w.CBTipoEquipFiltrEqv->count(), 51);
    EXPECT_EQ(w.cTpEquipEsc.size(), 50u);
}

TEST_P(ConfWindow, MovingToAnotherFormRebuildsItsRoutesAndTheirEquipmentOnceEach)
{
    TFConfVistorias &w = open();
    // Counting starts after open(), so the window's initial build is not counted.
    const Rebuilds routes(w.DBAdvGrid1, w.MSQRot);
    const Rebuilds equipment(w.DBGridEst, w.MSEquipRot);
    // Moving to the next form rebuilds its routes once, and that rebuild leads to one rebuild of
    // the first route's equipment.
    w.BtSeguinteVist->click();
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Rampa"}));
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E4"}));
    EXPECT_EQ(routes.count(), 1);
    EXPECT_EQ(equipment.count(), 1);

    // A move in the routes list rebuilds only the route's equipment.
    w.BtAnteriorVist->click();
    const Rebuilds routes2(w.DBAdvGrid1, w.MSQRot);
    const Rebuilds equipment2(w.DBGridEst, w.MSEquipRot);
    // Moving within the routes list rebuilds only the route's equipment.
    w.BtUltimoVistRot->click();
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E3"}));
    EXPECT_EQ(routes2.count(), 0);
    EXPECT_EQ(equipment2.count(), 1);

    // A rebuild of the forms: each list below once.
    const Rebuilds routes3(w.DBAdvGrid1, w.MSQRot);
    const Rebuilds equipment3(w.DBGridEst, w.MSEquipRot);
    // Refreshing the forms rebuilds each list below once and returns to the first form's first
    // route.
    w.BtRefrescarVist->click();
    EXPECT_EQ(routes3.count(), 1);
    EXPECT_EQ(equipment3.count(), 1);
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E1", "E2"}));
}

TEST_P(ConfWindow, OrderChoosersAndInactiveRows)
{
    // The last argument 0 makes these routes inactive, so they appear only under the route
    // filter's item 2.
    addRoute(connection(), formA, QStringLiteral("Antigo"), 15, 0);
    addRoute(connection(), formA, QStringLiteral("Arquivo"), 30, 0);
    TFConfVistorias &w = open();
    w.CBAscDescVist->setCurrentIndex(1);
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Secção B", "Inspecção geral"}));
    // Filter item 2 lists inactive forms. Its single form has no routes, so the equipment list
    // stays closed and its buttons go disabled.
    w.CBFiltroVistorias->setCurrentIndex(2);
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Cave antiga"}));
    EXPECT_TRUE(w.MSQRot.isEmpty());
    EXPECT_FALSE(w.MSEquipRot.isActive());   // no route: nothing to list
    EXPECT_FALSE(w.BtApagarEqRot->isEnabled());
    EXPECT_FALSE(w.BtPrimeiroRegEqV->isEnabled());

    w.CBFiltroVistorias->setCurrentIndex(1);
    w.CBAscDescVist->setCurrentIndex(0);
    // Back to active forms in ascending order, they are listed by id.
    EXPECT_EQ(column(w.MSVst, "IdRegVst"), QStringList({QString::number(formA), QString::number(formB)}));
    EXPECT_TRUE(w.BtApagarEqRot->isEnabled());

    w.CBFiltroRoteiros->setCurrentIndex(2);
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Antigo", "Arquivo"}));
    w.CBAscDescRot->setCurrentIndex(1);
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Arquivo", "Antigo"}));
    w.CBFiltroRoteiros->setCurrentIndex(1);
    // The descending order set earlier still holds, so routeA2 comes before routeA1.
    EXPECT_EQ(column(w.MSQRot, "IdRegRt"), QStringList({QString::number(routeA2), QString::number(routeA1)}));
}

TEST_P(ConfWindow, FiltersOfOneAndTwoCharactersWithAccents)
{
    addForm(connection(), QStringLiteral("Átrio"), 4);
    addForm(connection(), QStringLiteral("Sala à entrada"), 5);
    TFConfVistorias &w = open();
    // Typing alone refreshes nothing.
    w.EdDesigVst->setText(QStringLiteral("á"));
    // Typing alone changes nothing: the list keeps its 4 forms until a button requeries.
    EXPECT_EQ(w.MSVst.recordCount(), 4);
    w.BtProcuraVist->click();
    // The single character "á" is a prefix filter, so it matches "Átrio" but not "Sala à entrada".
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Átrio"}));   // a prefix
    w.EdDesigVst->setText(QStringLiteral("ÇÃ"));
    w.BtRefrescarVist->click();
    // Two characters match anywhere, in either accented form.
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Inspecção geral", "Secção B"}));   // anywhere
    w.EdDesigVst->setText(QStringLiteral("à e"));
    w.BtRefrescarVist->click();
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Sala à entrada"}));
    // The matched form has no routes, so the routes list is empty.
    EXPECT_TRUE(w.MSQRot.isEmpty());

    w.EdDesigVst->clear();
    w.BtRefrescarVist->click();
    w.EdDesigRot->setText(QStringLiteral("p"));
    w.BtProcRoteiro->click();
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Piso 0", "Piso 1"}));
    // "o 1" matches anywhere and leaves only Piso 1, whose equipment is E3.
    w.EdDesigRot->setText(QStringLiteral("o 1"));
    w.BtProcRoteiro->click();
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Piso 1"}));
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E3"}));
}

TEST_P(ConfWindow, TheFormsRebuildShowsTheWaitWindowTheOthersDoNot)
{
    TFConfVistorias &w = open();
    int shown = 0;
    // Watches every object in the application and counts the Show events of wait windows. It
    // installs itself on construction, removes itself on destruction, and returns false so every
    // event still goes through.
    struct Counter : QObject {
        int &n;
        explicit Counter(int &count) : n(count) { qApp->installEventFilter(this); }
        ~Counter() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<TFJanelaAguProcess *>(o))
                ++n;
            return false;
        }
    } counter(shown);
    // Refreshing routes or route equipment shows no wait window; only the forms refresh does.
    w.BtRefrescarRot->click();
    w.BtRefrescarEqv->click();
    EXPECT_EQ(shown, 0);
    w.BtRefrescarVist->click();
    EXPECT_EQ(shown, 1);
}

TEST_P(ConfWindow, TheTypeFilterOfTheRouteList)
{
    addRouteEntry(connection(), formA, routeA1, e6, 5);
    // Entry positions 5 and 1. E7's entry is stored but not listed, as the comment says.
    addRouteEntry(connection(), formA, routeA1, e7, 1);   // inactive equipment stays stored, not listed
    TFConfVistorias &w = open();
    // E6, at position 5, is listed before E1 and E2.
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E6", "E1", "E2"}));
    const int hydrants =
        int(std::find(w.cTpEquipFiltEqv.begin(), w.cTpEquipFiltEqv.end(), 2) - w.cTpEquipFiltEqv.begin());
    w.CBTipoEquipFiltrEqv->setCurrentIndex(hydrants + 1);
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E6"}));
    w.CBTipoEquipFiltrEqv->setCurrentIndex(0);
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E6", "E1", "E2"}));
}

struct Access {
    bool groupMode;
    bool administrator;
    bool serviceMode;
};

TEST_P(ConfWindow, AccessRulesOfGroupModeAndServiceMode)
{
    // The combinations cover the plain user, a group user, a group administrator in service mode,
    // and service mode alone.
    const Access cases[] = {{false, false, false}, {true, false, false}, {true, true, true}, {false, false, true}};
    for (const Access &c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.groupMode << " admin " << c.administrator << " service "
                                        << c.serviceMode);
        context.groupMode = c.groupMode;
        context.administrator = c.administrator;
        context.serviceMode = c.serviceMode;
        // Each case opens a new window, so the access rules are read from the context set just
        // above.
        TFConfVistorias &w = open();
        // Editing is allowed outside group mode, and inside it only for an administrator.
        const bool edits = !c.groupMode || c.administrator;
        for (QWidget *control :
             {static_cast<QWidget *>(w.BtInserirVist), static_cast<QWidget *>(w.BtAlterarVist),
              static_cast<QWidget *>(w.BtInserirRot), static_cast<QWidget *>(w.BtAlterarRot),
              static_cast<QWidget *>(w.CBGestaoEqVist), static_cast<QWidget *>(w.worksPage->BtInserirObr),
              static_cast<QWidget *>(w.worksPage->BtAlterarObr)})
            EXPECT_EQ(control->isEnabled(), edits) << control->objectName().toStdString();
        EXPECT_EQ(w.worksPage->BtRemoverObr->isEnabled(), c.serviceMode);
        EXPECT_EQ(w.LbGrupo->isVisibleTo(&w), c.groupMode);
        for (QWidget *control : {static_cast<QWidget *>(w.BtImportarEquipRot), static_cast<QWidget *>(w.EdLinhaIni),
                                 static_cast<QWidget *>(w.EdLinhaFim)})
            EXPECT_EQ(control->isVisibleTo(&w), c.serviceMode) << control->objectName().toStdString();
        EXPECT_EQ(w.BtRemoverVist->isEnabled(), c.serviceMode);
        EXPECT_EQ(w.BtRemoverRot->isEnabled(), c.serviceMode);
        // The remove button stays visible and is only disabled outside service mode.
        EXPECT_TRUE(w.BtRemoverVist->isVisibleTo(&w));
        // The import line range always starts at 1 to 200, whatever the access.
        EXPECT_EQ(w.EdLinhaIni->value(), 1);
        EXPECT_EQ(w.EdLinhaFim->value(), 200);
    }
}

TEST_P(ConfWindow, TheWindowKeepsTheInstallationOfItsCreation)
{
    TFConfVistorias &w = open();
    // Changing the chooser after creation has no effect; the window keeps installation 1 through
    // later refreshes.
    chooser = {2, QStringLiteral("Instalação 2")};
    w.BtRefrescarVist->click();
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Inspecção geral", "Secção B"}));
    EXPECT_EQ(w.cIdInstalacaoSel, 1);
}

// The works page's list stays closed until the page is entered, and is read
// again at every entry.
TEST_P(ConfWindow, TheWorksPageLoadsItsListAtEveryEntry)
{
    TFConfVistorias &w = open();
    EXPECT_FALSE(w.worksPage->MSQObras.isActive());
    // Entering the works page is what opens its list.
    w.Pagina->setCurrentIndex(TFConfVistorias::PageWorks);
    EXPECT_EQ(w.Pagina->currentIndex(), 1);
    ASSERT_TRUE(w.worksPage->MSQObras.isActive());
    const int before = w.worksPage->MSQObras.recordCount();
    testrows::addWork(connection(),
                      {.name = QStringLiteral("Obra nova"), .lastInspection = QDateTime::currentDateTime()});
    // Leaving the page and entering it again requeries the list, so a row added directly in the
    // database shows up.
    w.Pagina->setCurrentIndex(TFConfVistorias::PageRounds);
    w.Pagina->setCurrentIndex(TFConfVistorias::PageWorks);
    EXPECT_EQ(w.worksPage->MSQObras.recordCount(), before + 1);
    w.Pagina->setCurrentIndex(TFConfVistorias::PageRounds);
    EXPECT_EQ(w.Pagina->currentIndex(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(ConfWindow, MenuCodeOneOpensTheConfigurationWindow)
{
    // Keeps the menu code registrations as they were, so registering the works windows does not
    // leak into other tests.
    const testsupport::MenuCodesGuard kept;
    registerWorksWindows();
    const windows::Factory factory = windows::factoryFor(1);
    ASSERT_TRUE(factory);
    // The unique_ptr owns the window here, though the window is also set to delete itself when
    // closed.
    std::unique_ptr<QWidget> made(factory(context));
    auto *w = qobject_cast<TFConfVistorias *>(made.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cIdInstalacaoSel, 1);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
}

// Saved into the build tree's screenshots folder to be looked at.
TEST_P(ConfWindow, ScreenshotOfPageZeroWithTheManagementSet)
{
    context.serviceMode = true;
    TFConfVistorias &w = open();
    w.CBGestaoEqVist->click();
    w.resize(1400, 800);
    w.show();
    // Lets the shown window lay itself out before visibility is checked and the image is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.DBGrPorVist->isVisible());
    EXPECT_TRUE(w.BtImportarEquipRot->isVisible());
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    // One image per backend, named after the backend's name.
    const QString file = folder
        + QStringLiteral("/config_window_%1.png").arg(QString::fromStdString(testsupport::backendName(GetParam())));
    EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
}

// Runs every window test once on each database backend the macro names.
TARNELO_INSTANTIATE_BACKENDS(ConfWindow);

}   // namespace
