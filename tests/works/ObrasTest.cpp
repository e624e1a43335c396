// The works window on both databases: its menu code, the list with its
// choosers, filters and navigation, the remarks and the answers grid as the
// works member of its family, and the page switches.
#include "WorksFixture.h"

#include "tests/support/MenuCodeGuard.h"
#include "tests/support/Screenshot.h"
#include "widgets/AnswersGrid.h"
#include "works/Register.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace workstest;

namespace {

// Each test is parameterized by the backend that GetParam returns; rows exist only if the test
// calls addWorks, so a test that skips it sees an empty list.
class WorksWindow : public WorksTest {
protected:
    // Three works of installation 1 inspected on different days (ids not in
    // the order of their inspections), an inactive one and one elsewhere.
    void addWorks()
    {
        // Sorted by last inspection the active works of installation 1 read Loja Sul (1 May 9:00),
        // Bloco C (2 May 9:00), Loja Norte (3 May 10:00); Parada (active 0) and Noutra
        // (installation 2) must never appear.
        north = addWork(connection(),
                        {.name = "Loja Norte",
                         .lastInspection = at(2025, 5, 3, 10),
                         .floor = "P1",
                         .notes = "Vedação\nprovisória"});
        south = addWork(connection(),
                        {.name = "Loja Sul", .lastInspection = at(2025, 5, 1, 9), .floor = "P0", .notes = "sem notas"});
        addWork(connection(), {.name = "Bloco C", .lastInspection = at(2025, 5, 2, 9), .floor = "-1"});
        addWork(connection(), {.name = "Parada", .lastInspection = at(2025, 5, 2), .active = 0});
        addWork(connection(), {.name = "Noutra", .lastInspection = at(2025, 5, 2), .installation = 2});
    }
    qint64 north = 0, south = 0;
};

TEST_P(WorksWindow, MenuCodeElevenOpensTheWorksWindow)
{
    testsupport::MenuCodesGuard kept({1, 11});
    // factoryFor(11) can return a factory only after registerWorksWindows has run.
    registerWorksWindows();
    ASSERT_TRUE(windows::factoryFor(11));
    QWidget *opened = windows::factoryFor(11)(context);
    // Kept in the fixture's QPointer so TearDown deletes it; qobject_cast gives null if the
    // factory built some other widget, which the next assertion stops on.
    window = qobject_cast<TFObras *>(opened);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Obras"));
    // With WA_DeleteOnClose the window deletes itself on close, the QPointer turns null and
    // TearDown's delete of window.data() does nothing.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_P(WorksWindow, OpensOnTheActiveWorksByInspectionWithTheFirstOnesAnswersAndRemarks)
{
    addWorks();
    // Question 1 answered twice (the newer answer shows), question 2 with its fault code (red).
    addWorksAnswer(connection(), {.work = south, .question = 1, .when = at(2025, 4, 1), .code = 1});
    // Code 1 on 1 April and code 2 on 1 May for the same question: the grid must show the 1 May
    // answer, SIM.
    addWorksAnswer(connection(), {.work = south, .question = 1, .when = at(2025, 5, 1, 9), .code = 2});
    addWorksAnswer(connection(),
                   {.work = south, .question = 2, .when = at(2025, 5, 1, 9), .code = 1, .inspector = "bombeiro 3"});
    addWorksAnswer(connection(),
                   {.work = north, .question = 1, .when = at(2025, 5, 3, 10), .code = 7, .text = "Ver nota"});
    // The window loads the list and answers when built, so it is opened only after every row
    // exists.
    TFObras &w = open();

    EXPECT_EQ(w.CBDtVistoriado->count(), 7);
    EXPECT_EQ(w.CBDtVistoriado->currentIndex(), 0);
    EXPECT_EQ(w.CBOrdenacao->currentIndex(), 0);
    // Ascending by DataUltVist: 1, 2 and 3 May.
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Sul", "Bloco C", "Loja Norte"}));
    // The remarks and the grid follow the current row, which starts on the first one, Loja Sul.
    EXPECT_EQ(w.EdObs->toPlainText(), QStringLiteral("sem notas"));
    EXPECT_EQ(w.DBGridObr->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("vistoriada em"));
    EXPECT_EQ(w.DBGridObr->model()->index(0, 3).data().toString(), QStringLiteral("01.05.2025"));

    const AnswerSheet &grid = w.SGQuestoes->sheet();
    // Questions fill rows 1 to 9, so every loop over the grid starts at row 1.
    ASSERT_EQ(grid.rowCount(), 10);   // nine works questions
    EXPECT_EQ(grid.cell(AnswerSheet::ColQuestionId, 1), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(AnswerSheet::ColDate, 1), QStringLiteral("01.05.2025"));
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 1), QStringLiteral("SIM"));
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 2), QStringLiteral("NÃO"));
    // The stored answer has code 1, so the row is a fault exactly when the question's fault code,
    // read from the grid, is 1.
    EXPECT_EQ(grid.isFault(2), grid.cell(AnswerSheet::ColFaultCode, 2) == QStringLiteral("1"));
    // Loja Sul has no answer to question 3, so the reset text shows.
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 3), AnswerSheet::NoAnswer);

    if (GetParam() == testsupport::Backend::SQLite) {
        EXPECT_FALSE(testsupport::saveScreenshot(&w, QStringLiteral("works_list")).isEmpty());
    }

    // Row 2's detail opens TFIdBombeiro, whose fixture handler stores the inspector, the question
    // text as the grid shows it, and the answer.
    w.SGQuestoes->openDetail(2);
    EXPECT_EQ(detail, QStringList({"bombeiro 3", grid.cell(AnswerSheet::ColQuestion, 2), "NÃO"}));

    // The last row is Loja Norte: its notes keep their newline, question 1 shows the answer's text
    // "Ver nota", and question 2, unanswered here, is reset rather than left at Loja Sul's NÃO.
    w.BtUltimoObr->click();
    EXPECT_EQ(w.EdObs->toPlainText(), QStringLiteral("Vedação\nprovisória"));
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 1), QStringLiteral("Ver nota"));
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 2), AnswerSheet::NoAnswer);
    // One row back is Bloco C, with no notes and no answers: both are emptied, not kept from Loja
    // Norte.
    w.BtAnteriorObr->click();
    EXPECT_EQ(w.EdObs->toPlainText(), QString());
    EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, 1), AnswerSheet::NoAnswer);
}

TEST_P(WorksWindow, ChoosersRefreshAtOnceFiltersOnlyAtTheNextRefresh)
{
    addWorks();
    TFObras &w = open();
    // Order item 4 sorts by UPPER(NomeObr), and the chooser refreshes the list at once.
    w.CBOrdenacao->setCurrentIndex(4);   // "obra"
    EXPECT_EQ(names(w.MSQObras), QStringList({"Bloco C", "Loja Norte", "Loja Sul"}));
    // Index 1 turns the order descending: Loja Sul, Loja Norte, Bloco C.
    w.CBAscDesc->setCurrentIndex(1);
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Sul", "Loja Norte", "Bloco C"}));
    // Index 6 lists only the inactive Parada; index 0 then brings the active works back.
    w.CBDtVistoriado->setCurrentIndex(6);   // "não activos"
    EXPECT_EQ(names(w.MSQObras), QStringList({"Parada"}));
    w.CBDtVistoriado->setCurrentIndex(0);

    w.EdFiltNomeObr->setText(QStringLiteral("oj"));
    // Typing leaves the three rows in place; only a refresh button reads the filters.
    EXPECT_EQ(w.MSQObras.recordCount(), 3);   // typing refreshes nothing
    w.BtFiltroRefrescObr->click();
    // "oj" is two characters long, so it matches anywhere in the name, and the descending name
    // order still holds.
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Sul", "Loja Norte"}));
    // A one-character floor filter is a prefix: P0 and P1 both start with P, so the list stays the
    // same.
    w.EdFiltPiso->setText(QStringLiteral("p"));
    w.BtRefrescarObr->click();
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Sul", "Loja Norte"}));
    // Only north's id matches, and the remarks move to it as the new current row.
    w.EdFiltIdRegObr->setText(QString::number(north));
    w.BtRefrescarObr->click();
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Norte"}));
    EXPECT_EQ(w.EdObs->toPlainText(), QStringLiteral("Vedação\nprovisória"));

    // The clear button inside an edit empties it and refreshes.
    QToolButton *clear = w.EdFiltIdRegObr->findChild<QToolButton *>();
    // The assertion stops the test if the edit has no clear button.
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_TRUE(w.EdFiltIdRegObr->text().isEmpty());
    // Only the id filter is cleared; "oj" and "p" still apply, so both Lojas return.
    EXPECT_EQ(names(w.MSQObras), QStringList({"Loja Sul", "Loja Norte"}));
}

TEST_P(WorksWindow, AnEmptyListRefusesThePhotosPageSilentlyAndShowsTheResetTexts)
{
    TFObras &w = open();
    // No works are added, so the list starts empty.
    EXPECT_TRUE(w.MSQObras.isEmpty());
    const AnswerSheet &grid = w.SGQuestoes->sheet();
    // Every question row shows the reset date and answer texts.
    for (int row = 1; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.cell(AnswerSheet::ColDate, row), AnswerSheet::NoDate);
        EXPECT_EQ(grid.cell(AnswerSheet::ColAnswer, row), AnswerSheet::NoAnswer);
    }
    // With an empty list the photos page is refused: enter returns false and the list page stays
    // current.
    EXPECT_FALSE(enter(TFObras::PagePhotos));
    EXPECT_EQ(w.Pagina->currentIndex(), TFObras::PageList);
    // The charts page opens even when the list is empty.
    EXPECT_TRUE(enter(TFObras::PageCharts));   // never refused
    // No prompt was recorded, so the refusal told the user nothing.
    EXPECT_TRUE(prompts.empty());
}

TARNELO_INSTANTIATE_BACKENDS(WorksWindow);

}   // namespace
