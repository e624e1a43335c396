// The validity windows with a few records, at the sizes they open with: every
// caption and button text shows whole (none cut by its layout), and a picture
// of each is drawn offscreen into the build tree (screenshots/) for a person
// to look at.

#include "tests/support/Rows.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "equipment/EscolhaEquip.h"
#include "equipment/GestaoValidadeEq.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"

#include <QDir>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// The folder is "screenshots" beside the binary folder: TARNELO_BIN_DIR when it is set, else the
// current directory, then one level up. It is created on every call if absent.
QString screenshotDir()
{
    const QString bin = qEnvironmentVariable("TARNELO_BIN_DIR", QDir::currentPath());
    QDir dir(bin + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

// The checks are EXPECTs, so one window failing still lets the remaining windows be drawn and
// saved.
void save(QWidget &widget, const char *name)
{
    widget.show();
    // Pending layout and paint events are handled before texts are measured and the picture is
    // grabbed.
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::cutTexts(widget), QStringList()) << name;
    const QPixmap picture = widget.grab();
    EXPECT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(screenshotDir() + QLatin1Char('/') + QString::fromUtf8(name))) << name;
}

TEST(ScreenshotTest, ValidityWindows)
{
    testsupport::TestDatabase database(testsupport::Backend::SQLite);
    db::Connection &connection = database.connection();
    buildReferenceDatabase(connection);
    // Dates are relative to today, so the pictures show the same spread of states whatever day the
    // test runs.
    const QDate today = QDate::currentDate();
    const char *places[] = {"Corredor piso 0 junto à escada", "Cozinha do restaurante", "Armazém norte",
                            "Sala de quadros eléctricos", "Garagem -1, rampa"};
    for (int n = 0; n < 5; ++n) {
        EquipRow e = equipRow(QStringLiteral("EXT-%1").arg(100 + n), 1);
        e.designation = QString::fromUtf8(places[n]);
        // Floors come out as -1, 0, 1, -1, 0 for n = 0..4.
        e.floor = QString::number(n % 3 - 1);
        e.manufacturer = QStringLiteral("F%1").arg(7000 + n);
        const qint64 id = addEquip(connection, e);
        // Process 2 ends at today + n*20 - 40 and starts 365 days earlier: n=0 ended 40 days ago,
        // n=2 ends today, n=4 ends in 40 days.
        addValidity(connection, id, 2, dayEnd(today.addDays(-365 + n * 20 - 40)), dayEnd(today.addDays(n * 20 - 40)));
        // Only n = 0, 2 and 4 also get process 3, ending 825, 823 and 821 days ahead.
        if (n % 2 == 0)
            addValidity(connection, id, 3, dayEnd(today.addDays(-1000)), dayEnd(today.addDays(825 - n)));
    }

    // The page as the equipment window hosts it: inside its tab.
    QTabWidget host;
    // addTab hands pageTab to the host, and the page is a child of pageTab, so the host owns both.
    auto *pageTab = new QWidget;
    auto *layout = new QVBoxLayout(pageTab);
    auto *page = new TPaginaProcValidade(testContext(connection), 1, pageTab);
    layout->addWidget(page);
    host.addTab(new QWidget, QStringLiteral("Equipamentos /vistorias "));
    host.addTab(pageTab, QStringLiteral("processos com validade "));
    host.setCurrentIndex(1);
    host.resize(1100, 520);
    page->enter();
    // findText gives -1 when the text is absent, and setCurrentIndex(-1) leaves the combo with no
    // selection.
    page->CBProVal->setCurrentIndex(page->CBProVal->findText(QStringLiteral("Extintores PQS/AP/E - manutenção anual")));
    page->BtSeguinteValid->click();
    save(host, "PaginaProcValidade.png");

    WindowContext g = testContext(connection);
    g.groupMode = true;
    g.groupName = QStringLiteral("Grupo Quelvorn");
    // Declared after the database, the window is destroyed before it at the end of the test.
    std::unique_ptr<TFGestaoValidadeEq> window(new TFGestaoValidadeEq(g));
    window->CBTipoEquip->setCurrentIndex(window->CBTipoEquip->findText(QStringLiteral("Extintores")));
    window->resize(1200, 520);
    save(*window, "GestaoValidadeEq.png");

    // The editor has no parent and is given a 365-day validity period; its dates are set from
    // today.
    TFInsAltDatasVal editor(nullptr, QStringLiteral("Instalação 1"),
                            QStringLiteral("Extintores PQS/AP/E - manutenção anual"), 365);
    editor.EdDataValidAnt->setDateTime(dayEnd(today));
    editor.EdDataValidade->setDateTime(dayEnd(today.addDays(365)));
    editor.LbDataSugest->setText(QStringLiteral("* processo válido por 365 dias..."));
    save(editor, "InsAltDatasVal.png");

    TFEscolhaEquip picker(testContext(connection), nullptr, 0, 1, 1, 1, 3,
                          QStringLiteral("Extintores - ensaio hidráulico quinquenal"));
    // The picker is saved after the click, so the picture shows the state that click leaves.
    picker.BtUltimoEquip->click();
    save(picker, "EscolhaEquip.png");
}

}   // namespace
