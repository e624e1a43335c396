// The equipment window: creation, access rules, pages, navigation, filters
// and refresh triggers, on both backends.
#include "WindowFixture.h"

#include "equipment/PaginaProcValidade.h"
#include "equipment/Register.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

using namespace equiptest;

namespace {

// Fixture for the equipment window. Its expectations read waitWindowsShown as the number of times
// the list was rebuilt, editorRuns as the number of editor launches and messages as the texts
// shown to the user.
class EquipmentWindow : public WindowTest {
protected:
    // Three active extinguishers inspected on different days, one inactive.
    void addExtinguishers()
    {
        // E-1 carries a two-line note so the navigation test can check that the line break reaches
        // the notes editor. X-4 is inactive and only appears under the inactive chooser item.
        addEquip(connection(),
                 {.lastInspection = at(2025, 1, 10),
                  .code = "E-1",
                  .designation = "Entrada",
                  .notes = "primeira nota\nsegunda linha"});
        addEquip(connection(), {.lastInspection = at(2025, 1, 11), .code = "E-2", .designation = "Cave"});
        addEquip(connection(),
                 {.lastInspection = at(2025, 1, 12), .code = "F-3", .designation = "Cozinha", .notes = "nota 3"});
        addEquip(connection(), {.active = 0, .code = "X-4", .designation = "Retirado"});
    }

    // Triggers the edit's own clear action, found by its internal object name, instead of calling
    // clear(). Only this path rebuilds the list; a plain clear() does not, as the typing test
    // shows. The action exists only when the edit's clear button is enabled, so the assertion also
    // checks that setting.
    static void pressClearButton(QLineEdit *edit)
    {
        auto *clear = edit->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
        ASSERT_TRUE(clear);
        clear->trigger();
    }
};

// Reads the type's name straight from TpEquip, so the title check compares against the database
// and not against a copied literal.
QString typeName(db::Connection &c, qint32 type)
{
    db::Query q(&c);
    q.addSql(QStringLiteral("Select NomeTpEq from TpEquip Where IdRegTpEq = %1").arg(type));
    q.open();
    return q.asString(QStringLiteral("NomeTpEq"));
}

// waitWindowsShown is reset before each open, so the expected 1 means exactly one list build at
// creation. Filling the state chooser (8 items for type 1, 7 for others) must not add a second
// build. Type 3 has no equipment, so its list is empty.
TEST_P(EquipmentWindow, CreationNamesTheTypeFillsTheChooserAndBuildsTheListOnce)
{
    addExtinguishers();
    for (const qint32 type : {1, 3}) {
        waitWindowsShown = 0;
        TFExtintores &w = open(type);
        SCOPED_TRACE(type);
        EXPECT_EQ(w.windowTitle(), typeName(connection(), type));
        EXPECT_FALSE(w.windowTitle().isEmpty());
        EXPECT_EQ(w.LbEquipamento->text(), w.windowTitle());
        EXPECT_EQ(w.LbInstalacao->text(), QStringLiteral("Instalação 1"));
        EXPECT_EQ(w.CBDtVistoriado->count(), type == 1 ? 8 : 7);
        EXPECT_EQ(w.CBDtVistoriado->currentIndex(), 0);
        EXPECT_EQ(waitWindowsShown, 1) << "filling the chooser must not refresh the list";
        EXPECT_EQ(w.cIdInstalacaoSel, 1);
        EXPECT_EQ(codes(w), type == 1 ? QStringList({"E-1", "E-2", "F-3"}) : QStringList());
    }
}

// With the type's row deleted, the title and the equipment label become empty, while the list is
// still built from Equip.
TEST_P(EquipmentWindow, TypeWithoutItsNameStillWorks)
{
    database().execute(QStringLiteral("Delete from TpEquip where IdRegTpEq = 1"));
    addExtinguishers();
    TFExtintores &w = open(1);
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(w.LbEquipamento->text(), QString());
    EXPECT_EQ(codes(w).size(), 3);
}

TEST_P(EquipmentWindow, AccessRulesReadOnceAtCreation)
{
    addExtinguishers();
    struct Case {
        bool groupMode, administrator, service;
        bool insertAlter;
    };
    // Each case is group mode, administrator, service mode and the expected insert/alter state.
    // Insert and alter are refused only in group mode without administrator rights. Service mode
    // alone decides the remove-inspection button and the import button. The group label shows only
    // in group mode.
    const Case cases[] = {
        {false, false, false, true},
        {false, true, true, true},
        {true, true, false, true},
        {true, false, true, false},
    };
    for (const Case &c : cases) {
        context.groupMode = c.groupMode;
        context.administrator = c.administrator;
        context.serviceMode = c.service;
        TFExtintores &w = open(1);
        SCOPED_TRACE(testing::Message() << c.groupMode << c.administrator << c.service);
        EXPECT_EQ(w.BtInserirEquip->isEnabled(), c.insertAlter);
        EXPECT_EQ(w.BtAlterarEquip->isEnabled(), c.insertAlter);
        EXPECT_EQ(w.validityPage->BtInserirValid->isEnabled(), c.insertAlter);
        EXPECT_EQ(w.validityPage->BtAlterarValid->isEnabled(), c.insertAlter);
        EXPECT_EQ(w.BtRemoverVist->isEnabled(), c.service);
        EXPECT_EQ(!w.BtImportarDadosExcel->isHidden(), c.service);
        EXPECT_EQ(!w.LbGrupo->isHidden(), c.groupMode);
        if (c.groupMode) {
            EXPECT_EQ(w.LbGrupo->text(), QStringLiteral("Grupo Quelvorn"));
        }

        // The grid's double click is never restricted.
        editorRuns = 0;
        // Row 1 is E-2 in the default order. The double click moves the current record there, so
        // cIdRegActual must equal that row's IdRegEq.
        const QModelIndex row = w.DBGridEst->model()->index(1, 0);
        w.DBGridEst->setCurrentIndex(row);
        emit w.DBGridEst->doubleClicked(row);
        EXPECT_EQ(editorRuns, 1);
        EXPECT_EQ(w.cIdRegActual, w.MSEquip.asInt(QStringLiteral("IdRegEq")));
        EXPECT_EQ(currentCode(w), QStringLiteral("E-2"));
    }
}

// Type 1 at installation 1 shows the tab and type 5 does not. Deleting installation 1's InstProVal
// row for type 1 hides it. Installation 2 keeps its own row, so the tab is visible there again.
TEST_P(EquipmentWindow, ValidityTabOnlyWhereTheInstallationUsesProcessesOfTheType)
{
    EXPECT_TRUE(open(1).Pagina->isTabVisible(TFExtintores::PageValidity));
    EXPECT_FALSE(open(5).Pagina->isTabVisible(TFExtintores::PageValidity));
    database().execute(QStringLiteral("Delete from InstProVal where ApIdInstPV = 1 and ApTpEqPV = 1"));
    EXPECT_FALSE(open(1).Pagina->isTabVisible(TFExtintores::PageValidity));
    context.installation = {2, QStringLiteral("Instalação 2")};
    EXPECT_TRUE(open(1).Pagina->isTabVisible(TFExtintores::PageValidity));
}

// Type 2 has no equipment. Asking for the photos page leaves the window on the list page and shows
// no message. The same refusal holds once a chooser change has emptied a list that had rows.
TEST_P(EquipmentWindow, PhotosPageRefusedSilentlyOnAnEmptyList)
{
    addExtinguishers();
    TFExtintores &empty = open(2);
    empty.Pagina->setCurrentIndex(TFExtintores::PagePhotos);
    EXPECT_EQ(empty.Pagina->currentIndex(), TFExtintores::PageList);
    EXPECT_TRUE(messages.isEmpty());

    TFExtintores &w = open(1);
    w.Pagina->setCurrentIndex(TFExtintores::PagePhotos);
    EXPECT_EQ(w.Pagina->currentIndex(), TFExtintores::PagePhotos);
    w.CBDtVistoriado->setCurrentIndex(equipment::StateExchanged);   // nothing exchanged: empty list
    w.Pagina->setCurrentIndex(TFExtintores::PageList);
    w.Pagina->setCurrentIndex(TFExtintores::PagePhotos);
    EXPECT_EQ(w.Pagina->currentIndex(), TFExtintores::PageList);
}

// The process chooser stays empty until the validity page is first entered. The database change
// made afterwards proves that going back to the list rebuilds nothing: the first code is still E-1
// and the refresh count is unchanged.
TEST_P(EquipmentWindow, ValidityPageLoadsItsProcessesOnEntryAndReturningRefreshesNothing)
{
    addExtinguishers();
    TFExtintores &w = open(1);
    EXPECT_EQ(w.validityPage->CBProVal->count(), 0);
    w.Pagina->setCurrentIndex(TFExtintores::PageValidity);
    EXPECT_EQ(w.Pagina->currentIndex(), TFExtintores::PageValidity);
    EXPECT_GT(w.validityPage->CBProVal->count(), 0);
    const int refreshes = waitWindowsShown;
    database().execute(QStringLiteral("Update Equip set CodEquip = 'mudado' where CodEquip = 'E-1'"));
    w.Pagina->setCurrentIndex(TFExtintores::PageList);
    EXPECT_EQ(w.Pagina->currentIndex(), TFExtintores::PageList);
    EXPECT_EQ(waitWindowsShown, refreshes);
    EXPECT_EQ(codes(w).first(), QStringLiteral("E-1"));
}

TEST_P(EquipmentWindow, NavigationMovesTheListAndShowsTheNotesOfTheCurrentRecord)
{
    addExtinguishers();
    TFExtintores &w = open(1);
    EXPECT_EQ(currentCode(w), QStringLiteral("E-1"));
    EXPECT_EQ(w.EdObs->toPlainText(), QStringLiteral("primeira nota\nsegunda linha"));
    // The third "next" is pressed on the last record and must stay on F-3. After each step the
    // grid's current row equals recNo(), so recNo() counts from 0.
    const std::pair<QPushButton *, const char *> steps[] = {
        {w.BtSeguinteEquip, "E-2"}, {w.BtSeguinteEquip, "F-3"},    {w.BtSeguinteEquip, "F-3"},
        {w.BtAnteriorEquip, "E-2"}, {w.BtPrimeiroRegEquip, "E-1"}, {w.BtUltimoEquip, "F-3"},
    };
    for (const auto &[button, code] : steps) {
        button->click();
        EXPECT_EQ(currentCode(w), QLatin1String(code));
        EXPECT_EQ(w.DBGridEst->currentIndex().row(), w.MSEquip.recNo());
    }
    EXPECT_EQ(w.EdObs->toPlainText(), QStringLiteral("nota 3"));

    // Choosing a row in the grid moves the list too.
    w.DBGridEst->setCurrentIndex(w.DBGridEst->model()->index(1, 0));
    EXPECT_EQ(currentCode(w), QStringLiteral("E-2"));
    EXPECT_EQ(w.EdObs->toPlainText(), QString());
    EXPECT_TRUE(messages.isEmpty());
}

// Typing in the filter edits leaves the list as it was. The filter button applies both texts, and
// matching ignores case: "e" keeps E-1 and E-2, and "ca" keeps only Cave. Emptying an edit by code
// does not rebuild the list. The refresh button then applies "e" alone, for two rebuilds in total.
TEST_P(EquipmentWindow, TypingRefreshesNothingUntilARefreshTrigger)
{
    addExtinguishers();
    TFExtintores &w = open(1);
    const int refreshes = waitWindowsShown;
    QTest::keyClicks(w.EdFiltCodEquip, QStringLiteral("e"));
    QTest::keyClicks(w.EdFiltDesigEq, QStringLiteral("ca"));
    EXPECT_EQ(codes(w).size(), 3);
    EXPECT_EQ(waitWindowsShown, refreshes);

    w.BtFiltroRefrescEquip->click();
    EXPECT_EQ(codes(w), QStringList({"E-2"}));
    w.EdFiltDesigEq->clear();   // emptied by hand: still nothing
    EXPECT_EQ(codes(w), QStringList({"E-2"}));
    w.BtRefrescarEquip->click();
    EXPECT_EQ(codes(w), QStringList({"E-1", "E-2"}));
    EXPECT_EQ(waitWindowsShown, refreshes + 2);
}

// The stored history is {"en", "ca"}. New texts go in front, a repeated "ca" stays where it was
// and is not added again, and the empty text is never stored. Each edit keeps its own history, so
// the code filter's is empty.
TEST_P(EquipmentWindow, FilterEditsOfferTheTextsOfEarlierRefreshes)
{
    TFExtintores &w = open(1);
    for (const char *text : {"ca", "en", "ca", ""}) {
        w.EdFiltDesigEq->setText(QLatin1String(text));
        w.BtRefrescarEquip->click();
    }
    auto *model = qobject_cast<QStringListModel *>(w.EdFiltDesigEq->completer()->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->stringList(), QStringList({"en", "ca"}));
    EXPECT_EQ(w.EdFiltCodEquip->completer()->model()->rowCount(), 0);
}

TEST_P(EquipmentWindow, ClearButtonsEmptyTheirEditAndRebuildTheList)
{
    addExtinguishers();
    TFExtintores &w = open(1);
    // Each text matches nothing, so the list must be empty before the clear action runs. Clearing
    // must then rebuild the list exactly once and bring back the three active records.
    const std::pair<QLineEdit *, const char *> filters[] = {
        {w.EdFiltIdRegEq, "99"}, {w.EdFiltCodEquip, "zz"}, {w.EdFiltDesigEq, "zz"},
        {w.EdFiltCodFab, "zz"},  {w.EdPisoProc, "zz"},     {w.EdFicha, "99"},
    };
    for (const auto &[edit, text] : filters) {
        edit->setText(QLatin1String(text));
        w.BtRefrescarEquip->click();
        ASSERT_TRUE(codes(w).isEmpty()) << text;
        const int refreshes = waitWindowsShown;
        pressClearButton(edit);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(waitWindowsShown, refreshes + 1);
        EXPECT_EQ(codes(w).size(), 3);
    }
}

TEST_P(EquipmentWindow, ChoosersRefreshTheList)
{
    addExtinguishers();
    TFExtintores &w = open(1);
    // Chooser changes rebuild the list at once, with no refresh button. Item 2 sorts by code and
    // direction 1 is descending. The inactive state lists only X-4, which has no notes.
    w.CBOrdenacao->setCurrentIndex(2);   // "código"
    w.CBAscDesc->setCurrentIndex(1);
    EXPECT_EQ(codes(w), QStringList({"F-3", "E-2", "E-1"}));
    w.CBDtVistoriado->setCurrentIndex(equipment::StateInactive);
    EXPECT_EQ(codes(w), QStringList({"X-4"}));
    EXPECT_EQ(w.EdObs->toPlainText(), QString());
}

TEST_P(EquipmentWindow, ClosingButtonsCloseTheWindow)
{
    for (QPushButton *TFExtintores::*button : {&TFExtintores::BtPainelCancelar, &TFExtintores::BtFechar}) {
        TFExtintores &w = open(1);
        (w.*button)->click();
        // Runs the pending deferred deletes, so a window closed by either button is freed and the
        // fixture's guarded pointer becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST_P(EquipmentWindow, MenuCodesOpenTheWindowOfTheirType)
{
    registerEquipmentWindows();
    // Pairs of menu code and expected equipment type. The mapping is not in order, and code 11 is
    // left out while 12 to 14 are mapped.
    const std::pair<quint16, qint32> codes[] = {{4, 1}, {5, 2},  {6, 5},  {7, 6},  {8, 7},
                                                {9, 4}, {10, 3}, {12, 8}, {13, 9}, {14, 10}};
    for (const auto &[code, type] : codes) {
        const windows::Factory factory = windows::factoryFor(code);
        ASSERT_TRUE(factory) << code;
        std::unique_ptr<QWidget> made(factory(context));
        auto *w = qobject_cast<TFExtintores *>(made.get());
        ASSERT_TRUE(w) << code;
        EXPECT_EQ(w->windowEquipType(), type) << code;
    }
    // Codes outside the table have no factory at all.
    for (const quint16 other : {1, 2, 3, 11, 15, 40})
        EXPECT_FALSE(windows::factoryFor(other)) << other;
}

// Runs every test of the fixture once per database backend.
TARNELO_INSTANTIATE_BACKENDS(EquipmentWindow);

}   // namespace
