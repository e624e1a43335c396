// The validity-management window on a real database: its two choosers and
// their limits, the list over every process of a type, its order and days
// until expiry, and an installation without equipment types.

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "db/Script.h"
#include "equipment/GestaoValidadeEq.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"

#include <QPointer>
#include <QTableView>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// Builds the reference database before each test. mainWindow opens the window in group mode for
// the chosen installation.
class GestaoValidadeEqTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
    }

    // Returns a new window that the caller owns, through a unique_ptr or by closing it. The fixed
    // size gives the grid a known layout.
    TFGestaoValidadeEq *mainWindow(qint32 installation = 1)
    {
        WindowContext c = testContext(connection(), installation);
        c.groupMode = true;
        c.groupName = QStringLiteral("Grupo Quelvorn");
        auto *window = new TFGestaoValidadeEq(c);
        window->resize(1100, 680);
        return window;
    }

    // Chooses a type by its visible name. The assertion fails inside this helper when the name is
    // missing. Setting the index is what makes the window reload the process chooser and the list.
    static void chooseType(TFGestaoValidadeEq &window, const QString &name)
    {
        const int item = window.CBTipoEquip->findText(name);
        ASSERT_GE(item, 0) << name.toStdString();
        window.CBTipoEquip->setCurrentIndex(item);
    }

    // Reads each grid row as text, joining the chosen columns with '|', so that one string
    // compares a whole row.
    static QStringList rows(const TFGestaoValidadeEq &window, std::initializer_list<int> columns)
    {
        QStringList out;
        const QAbstractItemModel *model = window.DBGrPorVist->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int col : columns)
                cells << model->index(row, col).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(GestaoValidadeEqTest, TypeChooserTakesFiftyTypesAndProcessChooserFortyNine)
{
    for (int n = 11; n <= 55; ++n)
        addType(connection(), QStringLiteral("Tipo %1").arg(n));
    std::vector<qint64> processes;
    for (int n = 1; n <= 55; ++n)
        processes.push_back(addProcess(connection(), QStringLiteral("Proc %1").arg(n, 2, 10, QLatin1Char('0')), 30, 4));

    std::unique_ptr<TFGestaoValidadeEq> window(mainWindow());
    ASSERT_EQ(window->CBTipoEquip->count(), 50);
    EXPECT_EQ(window->CBTipoEquip->currentIndex(), 0);
    for (int i = 0; i < 50; ++i) {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select NomeTpEq from TpEquip Where IdRegTpEq = :PAR_ID"));
        q.setInt(QStringLiteral("PAR_ID"), window->cTpEquipEsc[size_t(i)]);
        q.open();
        EXPECT_EQ(q.asString(QStringLiteral("NomeTpEq")), window->CBTipoEquip->itemText(i)) << i;
    }

    chooseType(*window, QStringLiteral("Sprinklers"));
    ASSERT_EQ(window->CBProcesso->count(), 50);
    EXPECT_EQ(window->CBProcesso->itemText(0), QStringLiteral("????"));
    EXPECT_EQ(window->CBProcesso->itemText(1), QStringLiteral("Proc 01"));
    EXPECT_EQ(window->CBProcesso->itemText(49), QStringLiteral("Proc 49"));
    EXPECT_EQ(window->cIdProcValid[0], 0);
    EXPECT_EQ(window->cIdProcValid[49], processes[48]);
    EXPECT_EQ(window->CBProcesso->currentIndex(), 0);
}

// The window counts days from the real clock, so dates are built from today. The inactive
// extinguisher and the hydrant (type 2) must not appear. The columns read are code, process name,
// days until expiry and type name. Ends of day yesterday, today and in ten days give -1, 0 and 10.
TEST_P(GestaoValidadeEqTest, EveryProcessOfTheTypeOneRowEachWithDaysUntilExpiry)
{
    const QDate today = QDate::currentDate();
    const qint64 e1 = addEquip(connection(), equipRow(QStringLiteral("EXT-1"), 1));
    const qint64 e2 = addEquip(connection(), equipRow(QStringLiteral("EXT-2"), 1));
    const qint64 off = addEquip(connection(), equipRow(QStringLiteral("EXT-OFF"), 1, 0));
    const qint64 hydrant = addEquip(connection(), equipRow(QStringLiteral("HID-1"), 2));
    addValidity(connection(), e1, 1, dayEnd(today.addDays(-181)), dayEnd(today.addDays(-1)));
    addValidity(connection(), e1, 3, dayEnd(today.addDays(-1815)), dayEnd(today.addDays(10)));
    addValidity(connection(), e2, 2, dayEnd(today.addDays(-365)), dayEnd(today));
    addValidity(connection(), off, 2, dayEnd(today.addDays(-365)), dayEnd(today.addDays(3)));
    addValidity(connection(), hydrant, 4, dayEnd(today.addDays(-365)), dayEnd(today.addDays(4)));

    std::unique_ptr<TFGestaoValidadeEq> window(mainWindow());
    chooseType(*window, QStringLiteral("Extintores"));
    const QString co2 = QStringLiteral("Extintores CO2 - manutenção semestral");
    const QString pqs = QStringLiteral("Extintores PQS/AP/E - manutenção anual");
    const QString hidr = QStringLiteral("Extintores - ensaio hidráulico quinquenal");
    // Order item 0 is the expiry itself.
    EXPECT_EQ(rows(*window, {3, 6, 2, 7}),
              (QStringList{QStringLiteral("EXT-1|") + co2 + QStringLiteral("|-1|Extintores"),
                           QStringLiteral("EXT-2|") + pqs + QStringLiteral("|0|Extintores"),
                           QStringLiteral("EXT-1|") + hidr + QStringLiteral("|10|Extintores")}));
    // Row 1 is EXT-2, which expires today, so column 1 shows today's date.
    EXPECT_EQ(rows(*window, {1}).at(1), today.toString(QStringLiteral("dd.MM.yyyy")));

    window->CBAscDescValid->setCurrentIndex(1);
    EXPECT_EQ(rows(*window, {2}), (QStringList{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("-1")}));

    // A record expiring today is still valid.
    window->CBFiltroProcValid->setCurrentIndex(1);
    EXPECT_EQ(rows(*window, {2}), (QStringList{QStringLiteral("10"), QStringLiteral("0")}));

    window->CBFiltroProcValid->setCurrentIndex(0);
    // Choosing one process narrows the list to that process's single row.
    window->CBProcesso->setCurrentIndex(window->CBProcesso->findText(co2));
    EXPECT_EQ(rows(*window, {3}), QStringList{QStringLiteral("EXT-1")});
}

TEST_P(GestaoValidadeEqTest, NavigationAndAnotherTypeKeepTheFilterAndOrder)
{
    const QDate today = QDate::currentDate();
    // Four extinguishers expiring 10, 20, 30 and 40 days ahead, so the navigation buttons have
    // four rows to move across.
    for (int n = 1; n <= 4; ++n)
        addValidity(connection(), addEquip(connection(), equipRow(QStringLiteral("EXT-%1").arg(n), 1)), 2,
                    dayEnd(today.addDays(-300)), dayEnd(today.addDays(n * 10)));
    std::unique_ptr<TFGestaoValidadeEq> window(mainWindow());
    chooseType(*window, QStringLiteral("Extintores"));
    window->BtUltimo->click();
    // recNo() counts from 0, so the last of four rows is 3.
    EXPECT_EQ(window->MSQProcValid.recNo(), 3);
    window->BtAnterior->click();
    EXPECT_EQ(window->DBGrPorVist->currentIndex().row(), 2);
    window->BtPrimeiro->click();
    window->BtSeguinte->click();
    EXPECT_EQ(window->MSQProcValid.asString(QStringLiteral("CodEquip")), QStringLiteral("EXT-2"));

    window->CBProcesso->setCurrentIndex(2);
    window->CBFiltroProcValid->setCurrentIndex(1);
    window->CBOrdenacaoValid->setCurrentIndex(2);
    window->CBAscDescValid->setCurrentIndex(1);
    chooseType(*window, QStringLiteral("Hidrantes"));
    EXPECT_EQ(window->CBProcesso->currentIndex(), 0);
    EXPECT_EQ(window->CBProcesso->count(), 2);
    EXPECT_EQ(window->CBFiltroProcValid->currentIndex(), 1);
    EXPECT_EQ(window->CBOrdenacaoValid->currentIndex(), 2);
    EXPECT_EQ(window->CBAscDescValid->currentIndex(), 1);
    EXPECT_EQ(window->MSQProcValid.recordCount(), 0);
}

TEST_P(GestaoValidadeEqTest, InstallationWithoutTypesShowsAnEmptyList)
{
    // Removes every equipment type from installation 2. The validity added next at installation 2
    // must still stay out of the list.
    db::Script remove(&connection());
    remove.setSql(QStringLiteral("Delete from InstTpEq where ApIdInstITE = 2"));
    remove.execute();
    addValidity(connection(), addEquip(connection(), equipRow(QStringLiteral("EXT-2"), 1, 1, 2)), 2,
                dayEnd(QDate::currentDate()), dayEnd(QDate::currentDate().addDays(9)), 2);

    std::unique_ptr<TFGestaoValidadeEq> window(mainWindow(2));
    EXPECT_EQ(window->CBTipoEquip->count(), 0);
    EXPECT_EQ(window->CBProcesso->count(), 1);
    EXPECT_EQ(window->CBProcesso->itemText(0), QStringLiteral("????"));
    EXPECT_TRUE(window->MSQProcValid.isEmpty());
    EXPECT_EQ(window->LbInstalacao->text(), QStringLiteral("Instalação 2"));
    EXPECT_EQ(window->LbGrupo->text(), QStringLiteral("Grupo Quelvorn"));
}

TEST_P(GestaoValidadeEqTest, BothCloseButtonsCloseAndFreeTheWindow)
{
    // Each close button must free the window. The QPointer turns null once the deferred delete has
    // run.
    for (auto button : {&TFGestaoValidadeEq::BtPainelCancelar, &TFGestaoValidadeEq::BtFechar}) {
        QPointer<TFGestaoValidadeEq> window = mainWindow();
        window->show();
        (window->*button)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// Runs every test of the fixture once per database backend.
TARNELO_INSTANTIATE_BACKENDS(GestaoValidadeEqTest);

}   // namespace
