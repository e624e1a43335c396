// The two listings of the inspection set-up on a real database, read back by
// xlrd and POI: the tree of active forms, routes and route equipment with the
// cancel of each level, and the flat route-definition listing.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "reports/GestaoRelatorios.h"
#include "widgets/JanelaCancelarProcesso.h"

#include <QToolButton>

using namespace testrows;
using namespace reportstest;

namespace {

// Fixture for the two listings. run() presses a report button and reads the workbook back; item()
// adds a plain equipment row; tree() turns the data rows into a short form that can be compared in
// one step.
class FormsAndRoutesTest : public ReportsTest {
protected:
    // An empty cancelAt runs the listing to its end and ignores the flag. A non-empty one names
    // the progress text at which the cancel is raised, and the run must then report that it was
    // cancelled.
    Read run(Button button, const QString &cancelAt = {})
    {
        bool cancelled = false;
        Read read = runListing(button, cancelAt, &cancelled);
        if (!cancelAt.isEmpty()) {
            EXPECT_TRUE(cancelled);
        }
        return read;
    }
    // The code is the designation with a "C-" prefix, so the designations used as tree labels stay
    // distinct. The designation is set after equipRow because equipRow does not take one.
    qint64 item(const QString &designation, qint32 active = 1, qint32 installation = 1)
    {
        EquipRow row = equipRow(QStringLiteral("C-") + designation, 1, active, installation);
        row.designation = designation;
        return addEquip(connection(), row);
    }
    // The first cell written in each data row, as "level:text" (form, route or equipment).
    static QStringList tree(const xlsreaders::Sheet &sheet)
    {
        // Rows are scanned from index 5, which is sheet row 6. The columns are checked in the
        // order B, D, H, so a row with text in column B counts as a form even if the other columns
        // are filled. The first row with all three columns empty ends the list, so a blank row
        // inside the tree would cut it short.
        QStringList rows;
        for (int r = 5;; ++r) {
            if (!sheet.text(r, 1).isEmpty())
                rows << QStringLiteral("F:") + sheet.text(r, 1);
            else if (!sheet.text(r, 3).isEmpty())
                rows << QStringLiteral("R:") + sheet.text(r, 3);
            else if (!sheet.text(r, 7).isEmpty())
                rows << QStringLiteral("E:") + sheet.text(r, 7);
            else
                return rows;
        }
    }
};

TEST_P(FormsAndRoutesTest, TheTreeOfActiveFormsRoutesAndEquipment)
{
    // The forms are added in reverse of their order argument, so the tree shows whether that
    // order, not insertion, decides: "manhã" (1) comes before "tarde" (2). The inactive form and
    // the other installation's form must not appear.
    const qint64 second = addForm(connection(), QStringLiteral("Ronda da tarde"), 2);
    const qint64 first = addForm(connection(), QStringLiteral("Ronda da manhã"), 1);
    addForm(connection(), QStringLiteral("Ronda antiga"), 0, 0);
    addForm(connection(), QStringLiteral("Ronda de outra instalação"), 0, 1, 2);
    // The routes are also added out of order: "Piso 0" (order 1) must come before "Piso 1" (order
    // 2). The inactive route must be dropped.
    const qint64 routeB = addRoute(connection(), first, QStringLiteral("Piso 1"), 2);
    const qint64 routeA = addRoute(connection(), first, QStringLiteral("Piso 0"), 1);
    addRoute(connection(), first, QStringLiteral("Piso -1 (desactivado)"), 3, 0);
    // The afternoon form still gets its own row, at sheet row 12, although it has no active route
    // to list under it.
    addRoute(connection(), second, QStringLiteral("Cave (desactivado)"), 1, 0);   // every route of the form inactive

    // Every optional field is filled so that row 8 can check each equipment column. The notes keep
    // their embedded newline.
    EquipRow full = equipRow(QStringLiteral("EXT-7"), 1);
    full.designation = QStringLiteral("Junto ao elevador");
    full.floor = QStringLiteral("0");
    full.lastInspection = at(2026, 4, 9, 11, 0);
    full.card = 77;
    full.manufacturer = QStringLiteral("F-1");
    full.planPosition = 12;
    full.notes = QStringLiteral("Verificar manómetro;\nsubstituir selo");
    const qint64 e7 = addEquip(connection(), full);
    const qint64 e8 = item(QStringLiteral("Corredor"));
    const qint64 off = item(QStringLiteral("Desactivado"), 0);
    // The entry positions, not the order of insertion, decide the order: e7 (position 1) is listed
    // before e8 (position 2).
    addRouteEntry(connection(), first, routeA, e8, 2);
    addRouteEntry(connection(), first, routeA, e7, 1);
    addRouteEntry(connection(), first, routeA, off, 3);   // inactive equipment: left out despite its entry
    // The same equipment is also on the second route, so it must appear under both routes.
    addRouteEntry(connection(), first, routeB, e8, 1);

    const Read read = run(&Ui::GestaoRelatorios::BtRelatVistorias);
    const xlsreaders::Sheet &sheet = read.sheet();
    EXPECT_EQ(
        tree(sheet),
        (QStringList{QStringLiteral("F:Ronda da manhã"), QStringLiteral("R:Piso 0"),
                     QStringLiteral("E:Junto ao elevador"), QStringLiteral("E:Corredor"), QStringLiteral("R:Piso 1"),
                     QStringLiteral("E:Corredor"), QStringLiteral("F:Ronda da tarde")}));
    // The rows are 1-based here. The tree fills sheet rows 6 (form), 7 (Piso 0), 8 and 9
    // (equipment), 10 (Piso 1), 11 (Corredor) and 12 (afternoon form). A form row holds only its
    // id and name in the first 13 columns.
    EXPECT_EQ(
        rowTexts(sheet, 6, 13),
        (QStringList{
            QString::number(first), QStringLiteral("Ronda da manhã"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}));
    // A route row leaves columns A and B empty and puts its id and name in C and D.
    EXPECT_EQ(rowTexts(sheet, 7, 4), (QStringList{{}, {}, QString::number(routeA), QStringLiteral("Piso 0")}));
    // mid(4) skips columns A to D, so the equipment data start in column E: id, code, floor,
    // designation, last inspection as dd.MM.yyyy, card, manufacturer, plan position and notes.
    EXPECT_EQ(rowTexts(sheet, 8, 13).mid(4),
              (QStringList{QString::number(e7), QStringLiteral("EXT-7"), QStringLiteral("0"),
                           QStringLiteral("Junto ao elevador"), QStringLiteral("09.04.2026"), QStringLiteral("77"),
                           QStringLiteral("F-1"), QStringLiteral("12"), full.notes}));
    EXPECT_EQ(
        rowTexts(sheet, 12, 13),
        (QStringList{
            QString::number(second), QStringLiteral("Ronda da tarde"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}));
    // Ids as numbers, the record card as text.
    for (const auto &[row, col, type] : {std::tuple{6, 1, "number"},
                                         {7, 3, "number"},
                                         {8, 5, "number"},
                                         {8, 12, "number"},
                                         {8, 10, "text"},
                                         {8, 9, "text"}}) {
        SCOPED_TRACE(col);
        // Row and column are converted to 0-based. The same cell is checked in the xlrd read and
        // the POI read, so both readers must agree on the cell type.
        EXPECT_EQ(sheet.cell(row - 1, col - 1)->type, QString::fromLatin1(type));
        EXPECT_EQ(read.poi.sheets[0].cell(row - 1, col - 1)->type, QString::fromLatin1(type));
    }
    // The title sits in row 1, column H, and ends with the fixture's installation name.
    EXPECT_EQ(sheet.text(0, 7), QStringLiteral("VISTORIAS E ROTEIROS - Centro Comercial Sol"));
}

// A cancel at each level: no row after the flag was seen, the rows above
// kept, the workbook saved and opened.
TEST_P(FormsAndRoutesTest, ACancelAtEachLevelKeepsTheRowsWrittenSoFar)
{
    const qint64 f1 = addForm(connection(), QStringLiteral("F1"), 1);
    const qint64 f2 = addForm(connection(), QStringLiteral("F2"), 2);
    const qint64 r1 = addRoute(connection(), f1, QStringLiteral("R1"), 1);
    const qint64 r2 = addRoute(connection(), f1, QStringLiteral("R2"), 2);
    const qint64 r3 = addRoute(connection(), f2, QStringLiteral("R3"), 1);
    // The positions run across all routes (1 to 5) rather than starting again on each route. Only
    // their order within a route matters.
    int position = 0;
    for (const auto &[route, form, name] :
         {std::tuple{r1, f1, "E1"}, {r1, f1, "E2"}, {r1, f1, "E3"}, {r2, f1, "E4"}, {r3, f2, "E5"}})
        addRouteEntry(connection(), form, route, item(QString::fromLatin1(name)), ++position);

    // The full tree, of which each cancel case must keep a prefix.
    const QStringList all = {QStringLiteral("F:F1"), QStringLiteral("R:R1"), QStringLiteral("E:E1"),
                             QStringLiteral("E:E2"), QStringLiteral("E:E3"), QStringLiteral("R:R2"),
                             QStringLiteral("E:E4"), QStringLiteral("F:F2"), QStringLiteral("R:R3"),
                             QStringLiteral("E:E5")};
    // "at" is the progress text at which the cancel is raised, and "rows" is how many rows of the
    // full tree stay. For example, "Roteiro:R2" keeps F1, R1 and E1 to E3, which is 5 rows,
    // because the R2 row is never written.
    const struct {
        const char *at;
        qsizetype rows;
    } cases[] = {
        {"Vistoria:F1", 1},      // the form's row is written after its progress text; its routes stop
        {"Roteiro:R2", 5},       // the route level polls right after its text
        {"Equipamento:E2", 3},   // so does the equipment level
        {"Equipamento:E5", 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        // Each case starts with no workbook at the chosen path, so it reads only what its own run
        // saved.
        QFile::remove(chosen);
        const Read read = run(&Ui::GestaoRelatorios::BtRelatVistorias, QString::fromLatin1(c.at));
        EXPECT_EQ(tree(read.sheet()), all.mid(0, c.rows));
    }
}

TEST_P(FormsAndRoutesTest, TheRouteDefinitionListingByFloorTypeAndCode)
{
    // The floors mix case on purpose. The expected list puts EXT-5 (floor A) first, although its
    // code sorts after EXT-1, and it puts EXT-1 (floor "b") before EXT-9 (floor "B"). The inactive
    // EXT-0 must be left out.
    const struct {
        const char *code;
        qint32 type;
        const char *floor;
        qint32 active;
    } items[] = {
        {"HID-2", 2, "b", 1}, {"EXT-9", 1, "B", 1}, {"EXT-1", 1, "b", 1},
        {"EXT-5", 1, "A", 1}, {"SPK-1", 4, "c", 1}, {"EXT-0", 1, "A", 0},
    };
    for (const auto &i : items) {
        EquipRow row = equipRow(QString::fromLatin1(i.code), i.type, i.active);
        row.floor = QString::fromLatin1(i.floor);
        row.designation = QStringLiteral("Local ") + row.code;
        row.manufacturer = QStringLiteral("M") + row.code;
        row.lastInspection = at(2026, 5, 6, 7, 8);
        addEquip(connection(), row);
    }
    // An item of installation 2, which must not be listed.
    addEquip(connection(), equipRow(QStringLiteral("EXT-OTHER"), 1, 1, 2));

    const Read read = run(&Ui::GestaoRelatorios::BtListDefRot);
    const xlsreaders::Sheet &sheet = read.sheet();
    // Codes are read from column C, starting at sheet row 6, up to the first empty cell.
    QStringList codes;
    for (int r = 5; !sheet.text(r, 2).isEmpty(); ++r)
        codes << sheet.text(r, 2);
    EXPECT_EQ(codes,
              (QStringList{QStringLiteral("EXT-5"), QStringLiteral("EXT-1"), QStringLiteral("EXT-9"),
                           QStringLiteral("HID-2"), QStringLiteral("SPK-1")}));
    const QStringList first = rowTexts(sheet, 6, 9);
    EXPECT_EQ(first.mid(1),
              (QStringList{QStringLiteral("06.05.2026"),
                           QStringLiteral("EXT-5"),
                           QStringLiteral("A"),
                           {},
                           {},
                           {},
                           QStringLiteral("Local EXT-5"),
                           QStringLiteral("MEXT-5")}));
    EXPECT_EQ(sheet.cell(5, 0)->type, QStringLiteral("number"));
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("DEFINIÇÃO DE ROTEIROS - Centro Comercial Sol"));
}

// Without active forms or equipment: the header cells alone.
TEST_P(FormsAndRoutesTest, AnEmptyInstallationGivesTheHeadersAlone)
{
    // Installation 1 has nothing, and only installation 2 has a form and equipment, so any row
    // written here would come from the wrong installation.
    addForm(connection(), QStringLiteral("Ronda de outra instalação"), 1, 1, 2);
    addEquip(connection(), equipRow(QStringLiteral("EXT-OTHER"), 1, 1, 2));
    for (Button button : {&Ui::GestaoRelatorios::BtRelatVistorias, &Ui::GestaoRelatorios::BtListDefRot}) {
        const Read read = run(button);
        // The cells from sheet row 6 on may exist, but each one must be blank.
        for (const xlsreaders::Cell &cell : read.sheet().cells) {
            if (cell.row >= 5) {
                EXPECT_EQ(cell.type, QStringLiteral("blank")) << cell.row << "," << cell.col;
            }
        }
        // The date row is sheet row 3. It is in column B for the route definition and column H for
        // the tree, and it is taken from today's clock rather than a fixed date.
        EXPECT_EQ(read.sheet().text(2, button == &Ui::GestaoRelatorios::BtListDefRot ? 1 : 7),
                  QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    }
}

// The fixture's tests run on each database backend.
TARNELO_INSTANTIATE_BACKENDS(FormsAndRoutesTest);

}   // namespace
