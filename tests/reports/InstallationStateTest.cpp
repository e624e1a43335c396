// The installation-state listing on a real database, read back by xlrd and
// POI: one row per active item with its processes' dates, expired ones in a
// red copy of their format with the mark "DT", "VST" for open problems of the
// last inspection, its routes; every cell of the kind the corrections import
// reads back.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "reports/GestaoRelatorios.h"
#include "reports/logic/InstallationState.h"
#include "widgets/JanelaCancelarProcesso.h"

using namespace testrows;
using namespace reportstest;

namespace {

// Fixture for the installation-state listing; each test fills the database through the helpers
// below, runs the listing and inspects the saved workbook.
class InstallationStateTest : public ReportsTest {
protected:
    // Runs the listing through the window's BtEquipamentos button via runListing; the returned
    // Read gives xlrd's sheet through sheet() and POI's reading through poi.
    Read run() { return runListing(&Ui::GestaoRelatorios::BtEquipamentos); }
    // Every item gets the designation "Sala <code>", which the cancel test's progress text
    // "Equip.:Sala EXT-2" depends on, and floor "1"; with no lastInspection given, the item is
    // never inspected.
    qint64 item(const QString &code, qint32 type, const QVariant &lastInspection = {})
    {
        EquipRow row = equipRow(code, type);
        row.designation = QStringLiteral("Sala ") + code;
        row.floor = QStringLiteral("1");
        row.lastInspection = lastInspection;
        return addEquip(connection(), row);
    }
    // The row of the saved workbook (counted from 1) that lists `code`.
    static int rowOf(const xlsreaders::Sheet &sheet, const QString &code)
    {
        // Scans xlrd's 0-based rows 5 to 199 in column 3, the code column, and returns the row
        // counted from 1. A hit is therefore never 0, so 0 means absent and callers can test the
        // result as a bool. For example, a code in 0-based row 5 gives 6, and callers subtract 1
        // again for sheet.text.
        for (int r = 5; r < 200; ++r)
            if (sheet.text(r, 3) == code)
                return r + 1;
        return 0;
    }
};

// One fully filled active item with three validity records, plus an inactive one that must not
// appear.
TEST_P(InstallationStateTest, OneRowPerActiveItemWithTheCellKindsTheImportReads)
{
    // Expiries of 40, 400 and 900 days from now keep all three processes unexpired whatever the
    // run date, so columns 7 and 8 stay empty.
    const QDateTime now = QDateTime::currentDateTime();
    EquipRow row = equipRow(QStringLiteral("EXT-1"), 1);
    row.designation = QStringLiteral("Entrada norte, junto à escada");
    row.floor = QStringLiteral("-1");
    row.manufacturer = QStringLiteral("FAB-77");
    row.card = 1234;
    row.planPosition = 56;
    row.lastInspection = at(2026, 2, 3, 10, 30);
    const qint64 ext = addEquip(connection(), row);
    addValidity(connection(), ext, 1, at(2025, 9, 1), now.addDays(40));
    addValidity(connection(), ext, 2, at(2025, 3, 1), now.addDays(400));
    addValidity(connection(), ext, 3, at(2022, 3, 1), now.addDays(900));
    addEquip(connection(), equipRow(QStringLiteral("EXT-OFF"), 1, 0));   // inactive: left out

    const Read read = run();
    const xlsreaders::Sheet &sheet = read.sheet();
    const auto day = [](const QDateTime &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    // Row 6 counted from 1, columns 1 to 27: id, type name, last inspection as a date only, code,
    // floor, designation, two empty mark columns, plan position, card, manufacturer, then
    // processes 1, 2 and 3 in columns 17–19, 20–22 and 23–25, and no routes in 26–27.
    EXPECT_EQ(rowTexts(sheet, 6, 27),
              (QStringList{QString::number(ext),
                           QStringLiteral("Extintores"),
                           QStringLiteral("03.02.2026"),
                           QStringLiteral("EXT-1"),
                           QStringLiteral("-1"),
                           row.designation,
                           QString(),
                           QString(),
                           QStringLiteral("56"),
                           QStringLiteral("1234"),
                           QStringLiteral("FAB-77"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("CO2(6m)"),
                           QStringLiteral("01.09.2025"),
                           day(now.addDays(40)),
                           QStringLiteral("PQS/AP/E(12m)"),
                           QStringLiteral("01.03.2025"),
                           day(now.addDays(400)),
                           QStringLiteral("5a(Ext. Tst hidr.)"),
                           QStringLiteral("01.03.2022"),
                           day(now.addDays(900)),
                           QString(),
                           QString()}));
    // Column col is counted from 1 and xlrd's row 5 is the sixth row. Only columns 1, 9 and 10
    // (id, plan position, card) must be numbers. Columns 2–6, 11 and 17 onward must be text, empty
    // route texts included. Columns 7, 8 and 12–16 must be absent or blank.
    for (int col = 1; col <= 27; ++col) {
        SCOPED_TRACE(col);
        const xlsreaders::Cell *xlrdCell = sheet.cell(5, col - 1);
        const xlsreaders::Cell *poiCell = read.poi.sheets[0].cell(5, col - 1);
        const bool number = col == 1 || col == 9 || col == 10;
        const bool written = number || (col >= 2 && col <= 6) || col == 11 || col >= 17;
        if (!written) {
            EXPECT_TRUE(!xlrdCell || xlrdCell->type == QStringLiteral("blank"));
            continue;
        }
        // ASSERT stops this test rather than dereferencing a missing cell.
        ASSERT_TRUE(xlrdCell && poiCell);
        EXPECT_EQ(xlrdCell->type, number ? QStringLiteral("number") : QStringLiteral("text"));
        EXPECT_EQ(poiCell->type, xlrdCell->type);
    }
    // Row 7 is empty, so only one item was listed and none of the template's model rows is left.
    EXPECT_EQ(rowTexts(sheet, 7, 1), QStringList{QString()}) << "one row, and no model row left";
}

// An expiry a few minutes past is painted red through a copy of its format and
// raises "DT"; one a few minutes ahead is not; the template's format stays.
TEST_P(InstallationStateTest, ExpiredDatesInRedWithTheMarkDT)
{
    // Expiries are set relative to the current time, five minutes past and ten minutes ahead, so
    // the outcome does not depend on the day the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 past = item(QStringLiteral("EXT-PAST"), 1);
    addValidity(connection(), past, 1, now.addMonths(-6), now.addSecs(-5 * 60));
    // Process 3 of the same item expires in four years; its expiry cell, 0-based column 24, must
    // stay uncoloured, so only the expired cell turns red, not the whole row.
    addValidity(connection(), past, 3, now.addYears(-1), now.addYears(4));
    const qint64 ahead = item(QStringLiteral("EXT-AHEAD"), 1);
    addValidity(connection(), ahead, 1, now.addMonths(-6), now.addSecs(10 * 60));
    // No validity records at all: no "DT".
    item(QStringLiteral("EXT-NONE"), 1);

    const Read read = run();
    const xlsreaders::Sheet &sheet = read.sheet();
    const xlsreaders::Sheet &poi = read.poi.sheets[0];
    const int pastRow = rowOf(sheet, QStringLiteral("EXT-PAST"));
    const int aheadRow = rowOf(sheet, QStringLiteral("EXT-AHEAD"));
    const int noneRow = rowOf(sheet, QStringLiteral("EXT-NONE"));
    ASSERT_TRUE(pastRow && aheadRow && noneRow);
    // 0-based column 6 is column 7, the "DT" mark.
    EXPECT_EQ(sheet.text(pastRow - 1, 6), QStringLiteral("DT"));
    EXPECT_EQ(sheet.text(aheadRow - 1, 6), QString());
    EXPECT_EQ(sheet.text(noneRow - 1, 6), QString());

    // Falls back to 10 when POI reports no palette. Otherwise it takes the palette key at the
    // smallest squared distance from (255,0,0). For example, (255,0,0) scores 0 and (128,0,0)
    // scores 127² = 16129. Because of the strict <, a tie keeps the first key met.
    const int red = read.poi.palette.isEmpty() ? 10 : [&] {
        // The palette's entry nearest to pure red.
        int best = -1;
        qint64 bestDistance = 0;
        for (auto it = read.poi.palette.cbegin(); it != read.poi.palette.cend(); ++it) {
            const QList<int> &c = it.value();
            const qint64 d = qint64(255 - c[0]) * (255 - c[0]) + qint64(c[1]) * c[1] + qint64(c[2]) * c[2];
            if (best < 0 || d < bestDistance) {
                best = it.key();
                bestDistance = d;
            }
        }
        return best;
    }();
    // 0-based column 18 is column 19, the expiry of process 1.
    const xlsreaders::Cell *expired = sheet.cell(pastRow - 1, 18);
    const xlsreaders::Cell *valid = sheet.cell(aheadRow - 1, 18);
    const xlsreaders::Cell *laterProcess = sheet.cell(pastRow - 1, 24);
    ASSERT_TRUE(expired && valid && laterProcess);
    EXPECT_EQ(expired->fontColour, red);
    EXPECT_EQ(poi.cell(pastRow - 1, 18)->fontColour, red);
    EXPECT_NE(valid->fontColour, red);
    EXPECT_NE(laterProcess->fontColour, red);
    // A distinct xf index shows a new format record was added instead of the shared template
    // format being edited.
    EXPECT_NE(expired->xf, valid->xf) << "a format of its own";
    // Apart from its colour the red cell keeps the template's format.
    xlsreaders::Cell recoloured = *expired;
    recoloured.fontColour = valid->fontColour;
    EXPECT_EQ(recoloured.formatSignature(), valid->formatSignature());
    EXPECT_EQ(sheet.text(pastRow - 1, 18), now.addSecs(-5 * 60).toString(QStringLiteral("dd.MM.yyyy")));
}

// Each process writes its own three columns: a fire door 14 to 16, a sprinkler
// 17 to 19, a hydrant 20 to 22.
TEST_P(InstallationStateTest, EachProcessInItsColumns)
{
    // Twenty days ahead keeps every record unexpired, so only the texts are compared.
    const QDateTime later = QDateTime::currentDateTime().addDays(20);
    // labelCol is the first of the process's three columns, counted from 1; label is the process
    // name written there.
    const struct {
        const char *code;
        qint32 type;
        qint32 process;
        int labelCol;
        const char *label;
    } cases[] = {
        {"PCF-1", 3, 5, 14, "1m(PCF)"},
        {"SPK-1", 4, 6, 17, "6m(SPK)"},
        {"HID-1", 2, 4, 20, "12m(Hid.Tst hidr.)"},
        {"EXT-1", 1, 2, 20, "PQS/AP/E(12m)"},
    };
    for (const auto &c : cases)
        addValidity(connection(), item(QString::fromUtf8(c.code), c.type), c.process, at(2026, 1, 5), later);
    const Read read = run();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const int row = rowOf(read.sheet(), QString::fromUtf8(c.code));
        ASSERT_NE(row, 0);
        // The first 13 texts are dropped, so cells[0] is column 14.
        const QStringList cells = rowTexts(read.sheet(), row, 25).mid(13);
        for (int col = 14; col <= 25; ++col) {
            // Label, start date, expiry, and empty everywhere else in columns 14–25. This also
            // shows a process writes no column outside its own three, even though the hydrant's
            // process 4 and the extinguisher's process 2 share columns 20–22.
            const QString expected = col == c.labelCol ? QString::fromUtf8(c.label)
                : col == c.labelCol + 1                ? QStringLiteral("05.01.2026")
                : col == c.labelCol + 2                ? later.toString(QStringLiteral("dd.MM.yyyy"))
                                                       : QString();
            EXPECT_EQ(cells[col - 14], expected) << "column " << col;
        }
    }
}

// "VST" when an open answer is dated at or after the last inspection, not for
// older ones; the routes of an item, by form then route, each id with ";".
TEST_P(InstallationStateTest, OpenProblemsAndRoutes)
{
    const QDateTime last = at(2026, 3, 10, 9, 0);
    const qint64 open = item(QStringLiteral("EXT-OPEN"), 1, last);
    const qint64 older = item(QStringLiteral("EXT-OLD"), 1, last);
    const qint64 closed = item(QStringLiteral("EXT-CLOSED"), 1, last);
    // Only EXT-OPEN gets "VST". EXT-OLD's open answer is 30 days before its last inspection, and
    // its answer at that inspection has open 0. EXT-CLOSED's answer at the inspection has open 2.
    addAnswer(connection(), {.equipment = open, .question = 1, .when = last, .code = 1, .open = 1});
    addAnswer(connection(), {.equipment = older, .question = 1, .when = last.addDays(-30), .code = 1, .open = 1});
    addAnswer(connection(), {.equipment = older, .question = 1, .when = last, .code = 2, .open = 0});
    addAnswer(connection(), {.equipment = closed, .question = 1, .when = last, .code = 1, .open = 2});

    // Form B is created first and the entries are added out of position order, so the expected
    // order follows the ids, not names or positions.
    const qint64 formB = addForm(connection(), QStringLiteral("Ronda B"), 2);
    const qint64 formA = addForm(connection(), QStringLiteral("Ronda A"), 1);
    const qint64 r1 = addRoute(connection(), formB, QStringLiteral("B1"), 1);
    const qint64 r2 = addRoute(connection(), formA, QStringLiteral("A2"), 2);
    const qint64 r3 = addRoute(connection(), formA, QStringLiteral("A1"), 1);
    addRouteEntry(connection(), formB, r1, open, 1);
    addRouteEntry(connection(), formA, r3, open, 4);
    addRouteEntry(connection(), formA, r2, open, 2);

    const Read read = run();
    const xlsreaders::Sheet &sheet = read.sheet();
    const int openRow = rowOf(sheet, QStringLiteral("EXT-OPEN"));
    const int olderRow = rowOf(sheet, QStringLiteral("EXT-OLD"));
    const int closedRow = rowOf(sheet, QStringLiteral("EXT-CLOSED"));
    ASSERT_TRUE(openRow && olderRow && closedRow);
    EXPECT_EQ(sheet.text(openRow - 1, 7), QStringLiteral("VST"));
    EXPECT_EQ(sheet.text(olderRow - 1, 7), QString());
    EXPECT_EQ(sheet.text(closedRow - 1, 7), QString());

    // Pairs are sorted by form id then route id. For instance, with formB=1, formA=2, r1=1, r2=2
    // and r3=3, the order is (1,1),(2,2),(2,3), giving forms "1;2;2;" and routes "1;2;3;".
    std::vector<std::pair<qint64, qint64>> entries = {{formB, r1}, {formA, r3}, {formA, r2}};
    std::sort(entries.begin(), entries.end());
    QString forms, routes;
    for (const auto &[form, route] : entries) {
        forms += QString::number(form) + QLatin1Char(';');
        routes += QString::number(route) + QLatin1Char(';');
    }
    // 0-based columns 25 and 26 are columns 26 and 27.
    EXPECT_EQ(sheet.text(openRow - 1, 25), forms);
    EXPECT_EQ(sheet.text(openRow - 1, 26), routes);
    // On no route: both cells written as empty texts.
    for (const int col : {25, 26}) {
        const xlsreaders::Cell *cell = sheet.cell(olderRow - 1, col);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(), QString());
    }
}

TEST_P(InstallationStateTest, AnEmptyInstallationGivesTheHeaderAlone)
{
    // The only item belongs to installation 2, the fourth equipRow argument, so the listed
    // installation has no rows.
    addEquip(connection(), equipRow(QStringLiteral("EXT-OTHER"), 1, 1, 2));
    const Read read = run();
    const xlsreaders::Sheet &sheet = read.sheet();
    // The title in the first cell carries the installation's name.
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("ESTADO DA INSTALAÇÃO - Centro Comercial Sol"));
    // Every cell from 0-based row 5 down must be blank: the template's model rows are cleared and
    // only the header remains.
    for (const xlsreaders::Cell &cell : sheet.cells) {
        if (cell.row >= 5) {
            EXPECT_EQ(cell.type, QStringLiteral("blank")) << cell.row << "," << cell.col;
        }
    }
}

// A cancel keeps the rows written so far, saved and opened; the screen-free
// writer produces the same workbook as the window.
TEST_P(InstallationStateTest, ACancelledRunAndTheScreenFreeWriter)
{
    // Four items with last inspections on January 1 to 4 of 2026.
    for (int i = 1; i <= 4; ++i)
        item(QStringLiteral("EXT-%1").arg(i), 1, at(2026, 1, i));
    {
        auto w = window();
        testsupport::ScriptedUser user;
        user.saveAs = chosen;
        // When the progress window shows EXT-2's text, the shared cancel flag is set.
        const testsupport::WhenProgressShows cancel(QStringLiteral("Equip.:Sala EXT-2"),
                                                    [] { testsupport::longRuns().setCancelled(true); });
        w->BtEquipamentos->click();
        EXPECT_TRUE(cancel.happened());
        // The cancelled workbook is still saved to the chosen path and opened.
        EXPECT_EQ(openedFile(), chosen);
        const Read read = readBoth(chosen);
        // EXT-2, whose progress triggered the cancel, keeps its row, and nothing follows it.
        EXPECT_EQ(read.sheet().text(6, 3), QStringLiteral("EXT-2"));
        EXPECT_EQ(read.sheet().text(7, 3), QString());
    }
    const QString windowBook = dir.filePath(QStringLiteral("janela.xls"));
    const QString plainBook = dir.filePath(QStringLiteral("sem janela.xls"));
    {
        QFile::remove(chosen);
        auto w = window();
        testsupport::ScriptedUser user;
        user.saveAs = windowBook;
        w->BtEquipamentos->click();
    }
    // The same listing written without a window: queries on the test connection, installation 1,
    // and the same template.
    reports::ReportQueries queries(&connection());
    reports::writeReport(reports::installationStateListing(queries, QStringLiteral("Centro Comercial Sol"),
                                                           QDate::currentDate(), [] { return 1; }),
                         files.folder + QStringLiteral("Relatorios/ListagemDefEquip.xls"), plainBook);
    const xlsreaders::Workbook a = xlsreaders::readWithXlrd(windowBook);
    const xlsreaders::Workbook b = xlsreaders::readWithXlrd(plainBook);
    ASSERT_TRUE(a.ok() && b.ok());
    // Cells must match in position, type, text and format signature; unlike the listing-reads
    // comparison, xf indices are not compared.
    ASSERT_EQ(a.sheets[0].cells.size(), b.sheets[0].cells.size());
    for (qsizetype i = 0; i < a.sheets[0].cells.size(); ++i) {
        const xlsreaders::Cell &x = a.sheets[0].cells[i];
        const xlsreaders::Cell &y = b.sheets[0].cells[i];
        EXPECT_EQ(std::tuple(x.row, x.col, x.type, x.text(), x.formatSignature()),
                  std::tuple(y.row, y.col, y.type, y.text(), y.formatSignature()));
    }
}

// Runs every TEST_P above on each backend the macro provides.
TARNELO_INSTANTIATE_BACKENDS(InstallationStateTest);

}   // namespace
