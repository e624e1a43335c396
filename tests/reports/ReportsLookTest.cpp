// How the reports window and its installation-state listing look: the window
// with its chart drawn, and the listing as LibreOffice shows and prints it
// (red expiry dates, the marks, the headings). The pictures and the workbook
// are saved in the build tree's screenshots folder to be looked at.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/ScriptedUser.h"

#include "reports/GestaoRelatorios.h"

#include <QDir>

using namespace testrows;
using namespace reportstest;

namespace {

// Uses TARNELO_BIN_DIR, or the current folder when that is unset; the pictures go in its sibling
// folder "screenshots", created if missing.
QString screenshotDir()
{
    QDir dir(qEnvironmentVariable("TARNELO_BIN_DIR", QDir::currentPath()) + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

class ReportsLookTest : public ReportsTest {};

TEST_P(ReportsLookTest, TheWindowAndTheInstallationStateListing)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const qint64 question = addQuestion(connection(), QStringLiteral("Manómetro na zona verde?"));
    const qint64 form = addForm(connection(), QStringLiteral("Ronda diária"), 1);
    const qint64 route = addRoute(connection(), form, QStringLiteral("Piso 0"), 1);
    const struct {
        const char *code;
        qint32 type;
        const char *floor;
        const char *place;
        int lastDaysAgo;
        bool open;
        // Negative days mean the process had already expired at `now`.
        std::vector<std::pair<qint32, int>> processes;   // process, days until expiry
    } items[] = {
        {"EXT-001", 1, "0", "Entrada principal, junto ao balcão", 2, true, {{1, -3}, {2, 120}, {3, 900}}},
        {"EXT-002", 1, "0", "Praça da alimentação", 5, false, {{1, 60}, {2, -1}}},
        {"HID-001", 2, "0", "Corredor técnico norte", 1, false, {{4, 200}}},
        {"PCF-001", 3, "1", "Porta corta-fogo da escada B", 0, true, {{5, -10}}},
        {"SPK-001", 4, "1", "Armazém de loja 12", 9, false, {{6, 30}}},
        {"BOT-001", 5, "-1", "Cave, rampa de acesso", 3, false, {}},
    };
    // Counts items as they are added and sets their card numbers 100 upward and plan positions 10
    // upward.
    int position = 0;
    for (const auto &i : items) {
        EquipRow row = equipRow(QString::fromLatin1(i.code), i.type);
        row.floor = QString::fromLatin1(i.floor);
        row.designation = QString::fromUtf8(i.place);
        row.lastInspection = QDateTime(today.addDays(-i.lastDaysAgo), QTime(10, 30));
        row.card = 100 + position;
        row.planPosition = 10 + position;
        row.manufacturer = QStringLiteral("FAB-%1").arg(position);
        const qint64 id = addEquip(connection(), row);
        // EXT-001 and PCF-001 get an open answer at exactly their last inspection moment.
        if (i.open)
            addAnswer(connection(),
                      {.equipment = id,
                       .question = qint32(question),
                       .when = row.lastInspection.toDateTime(),
                       .code = 1,
                       .open = 1});
        for (const auto &[process, days] : i.processes)
            addValidity(connection(), id, process, now.addDays(days - 180), now.addDays(days));
        // Only even positions enter the route: EXT-001, HID-001 and SPK-001, at route positions 1,
        // 3 and 5. Both branches move `position` on by one.
        if (position % 2 == 0)
            addRouteEntry(connection(), form, route, id, ++position);
        else
            ++position;
    }

    auto w = window();
    w->resize(1100, 600);
    w->show();
    // The window is shown and events are processed before the grab so that it is laid out; the
    // click draws the chart into the picture.
    QCoreApplication::processEvents();
    w->BtVerifVist->click();
    EXPECT_TRUE(w->grab().save(screenshotDir() + QStringLiteral("/GestaoRelatorios.png")));

    // The backend's name keeps each backend's workbook from overwriting the others'.
    chosen = screenshotDir()
        + QStringLiteral("/ListagemDefEquip-%1.xls").arg(QString::fromStdString(testsupport::backendName(GetParam())));
    // Removed first so that a workbook from an earlier run cannot pass the checks.
    QFile::remove(chosen);
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    w->BtEquipamentos->click();
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();

    const xlsreaders::LibreOfficeView view = xlsreaders::convertWithLibreOffice(chosen);
    ASSERT_TRUE(view.ok()) << view.error.toStdString();
    ASSERT_FALSE(view.sheets.isEmpty());
    const xlsreaders::LibreOfficeSheet &sheet = view.sheets[0];
    EXPECT_EQ(sheet.value(0, 0), QStringLiteral("ESTADO DA INSTALAÇÃO - Centro Comercial Sol"));
    QStringList marks;
    // Rows 5 to 10 (0-based) hold the six items. Each mark joins the code with columns 6 and 7.
    // Sorting makes the check independent of the listing's order. EXT-001 and PCF-001, expired and
    // open, expect DT and VST; EXT-002, expired but not open, expects only DT.
    for (int r = 5; r < 11; ++r)
        marks << sheet.value(r, 3) + QLatin1Char(':') + sheet.value(r, 6) + sheet.value(r, 7);
    marks.sort();
    EXPECT_EQ(marks,
              (QStringList{QStringLiteral("BOT-001:"), QStringLiteral("EXT-001:DTVST"), QStringLiteral("EXT-002:DT"),
                           QStringLiteral("HID-001:"), QStringLiteral("PCF-001:DTVST"), QStringLiteral("SPK-001:")}));
    for (const char *text : {"ESTADO DA INSTALAÇÃO - Centro Comercial Sol", "CO2(6m)", "1m(PCF)", "VST", "DT"})
        EXPECT_TRUE(view.pdfText.contains(QString::fromUtf8(text))) << text;
    EXPECT_GE(view.pdfPages, 1);
}

TARNELO_INSTANTIATE_BACKENDS(ReportsLookTest);

}   // namespace
