// The answers grid of the equipment window: question rows, the newest answers
// of the current equipment, red faults, the detail box; and a picture of the window.
#include "WindowFixture.h"

#include "equipment/InsAltEquip.h"
#include "logic/ReferenceData.h"
#include "widgets/Modal.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace equiptest;

namespace {

// What a question row shows: date, answer, red or not.
struct Row {
    // The date and answer texts exactly as the sheet's cells hold them.
    QString date, answer;
    bool red;
};

// Every test starts with three asked questions, q1 to q1 + 2, so sheet sizes and history queries
// are known in advance.
class EquipAnswers : public WindowTest {
protected:
    // Only the first three extinguisher questions stay asked in installation 1.
    void SetUp() override
    {
        WindowTest::SetUp();
        // q1 is the first question id that the reference data gives for installation 1.
        const reference::QuestionRange range = reference::questionRange(1);
        q1 = range.first;
        // If q1 is 10, every InstQuest row of installation 1 with a question above 12 is switched
        // off. Questions 10, 11 and 12 keep their ActivaQst.
        database().execute(
            QStringLiteral("Update InstQuest set ActivaQst = 0 where ApIdInstIQ = 1 and ApQuestIQ > %1").arg(q1 + 2));
    }

    // Looks the text up in the reference question list; an id not in it gives an empty string.
    QString questionText(qint32 id)
    {
        for (const reference::Question &q : reference::equipmentQuestions())
            if (q.id == id)
                return q.text;
        return {};
    }

    // Sheet row 0 holds no question, so question rows start at 1. That is why three asked
    // questions give a row count of 4.
    static std::vector<Row> shown(const TFExtintores &w)
    {
        std::vector<Row> rows;
        const AnswerSheet &s = w.SGQuestoes->sheet();
        for (int r = 1; r < s.rowCount(); ++r)
            rows.push_back({s.cell(AnswerSheet::ColDate, r), s.cell(AnswerSheet::ColAnswer, r), s.isFault(r)});
        return rows;
    }

    qint32 q1 = 0;
    const QDateTime last = at(2025, 3, 14, 10, 30, 0, 123);
    // Older than last by weeks, so the older answers are easy to tell apart from the newest ones.
    const QDateTime before = at(2025, 2, 3, 9, 0, 0, 0);
};

// Needed for EXPECT_EQ on vectors of Row; all three fields must match.
bool operator==(const Row &a, const Row &b)
{
    return a.date == b.date && a.answer == b.answer && a.red == b.red;
}
// Google Test calls this to print a Row in failure messages, instead of dumping raw bytes.
void PrintTo(const Row &r, std::ostream *out)
{
    *out << r.date.toStdString() << " " << r.answer.toStdString() << (r.red ? " red" : "");
}

TEST_P(EquipAnswers, NewestAnswersOfTheCurrentEquipmentFollowTheList)
{
    const qint64 answered =
        addEquip(connection(), {.lastInspection = last, .code = "A-1", .designation = "com respostas"});
    addEquip(connection(), {.lastInspection = last.addDays(1), .code = "A-2", .designation = "sem respostas"});
    addAnswer(connection(), {.equipment = answered, .question = q1, .when = last, .code = 2});
    addAnswer(connection(), {.equipment = answered, .question = q1 + 1, .when = last, .code = 1, .inspector = "b12"});
    addAnswer(connection(), {.equipment = answered, .question = q1 + 2, .when = before, .code = 7, .text = "ver obs"});
    addAnswer(connection(), {.equipment = answered, .question = q1 + 2, .when = before.addDays(-1), .code = 2});
    // Not this grid's: a question no longer asked, another installation's answer.
    addAnswer(connection(), {.equipment = answered, .question = q1 + 5, .when = last.addDays(1), .code = 2});
    addAnswer(connection(),
              {.equipment = answered, .question = q1, .when = last.addDays(1), .code = 3, .installation = 2});

    TFExtintores &w = open(1);
    const AnswerSheet &s = w.SGQuestoes->sheet();
    ASSERT_EQ(s.rowCount(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(s.cell(AnswerSheet::ColQuestion, r), questionText(q1 + r - 1));
    // The history query takes TOP 4, one row per sheet row. With only an empty row (see the next
    // test), it becomes TOP 2.
    EXPECT_EQ(w.MSHist.sql().first(), QStringLiteral("Select TOP 4 * from Historial Where "));
    EXPECT_EQ(w.MSHist.param(QStringLiteral("PAR_ID_EQUIP")).toLongLong(), answered);

    // Code 2 shows SIM and code 1 shows a red NÃO. For q1 + 2 only the newest answer counts, and
    // with code 7 its free text "ver obs" is shown. The older code 2 answer, the unasked q1 + 5
    // and installation 2's answer are all left out.
    const std::vector<Row> answers{
        {"14.03.2025", "SIM", false}, {"14.03.2025", "NÃO", true}, {"03.02.2025", "ver obs", false}};
    const std::vector<Row> reset(3, {"--.--.--", "----", false});
    EXPECT_EQ(shown(w), answers);
    // Widget rows are one below sheet rows: item row 1 is the second question's answer, the red
    // one. Item row 0 stays black.
    EXPECT_EQ(w.SGQuestoes->item(1, 2)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(w.SGQuestoes->item(0, 2)->foreground().color(), QColor(Qt::black));
    for (const int hidden : {3, 4, 5})
        EXPECT_TRUE(w.SGQuestoes->isColumnHidden(hidden));

    // Double-clicking an answered row fills the fixture's detail with the inspector, the question
    // text and the answer.
    emit w.SGQuestoes->cellDoubleClicked(1, 0);
    EXPECT_EQ(detail, QStringList({"b12", questionText(q1 + 1), "NÃO"}));

    // The next record has no answers, so every question row goes back to the placeholder texts.
    w.BtSeguinteEquip->click();
    EXPECT_EQ(shown(w), reset);
    detail.clear();
    emit w.SGQuestoes->cellDoubleClicked(0, 1);
    EXPECT_TRUE(detail.isEmpty()) << "rows without an answer open nothing";
    w.BtPrimeiroRegEquip->click();
    EXPECT_EQ(shown(w), answers);

    // An empty list asks for equipment 0 and shows the reset texts.
    w.EdFiltCodEquip->setText(QStringLiteral("nenhum"));
    w.BtRefrescarEquip->click();
    EXPECT_EQ(w.MSHist.param(QStringLiteral("PAR_ID_EQUIP")).toLongLong(), 0);
    EXPECT_EQ(shown(w), reset);
}

TEST_P(EquipAnswers, TypeWithoutAskedQuestionsKeepsOneEmptyRow)
{
    // With no question asked, the sheet keeps row 0 plus one placeholder row: a count of 2 and a
    // TOP 2 query.
    database().execute(QStringLiteral("Update InstQuest set ActivaQst = 0 where ApIdInstIQ = 1"));
    addEquip(connection(), {.lastInspection = last, .code = "A-1", .designation = "x"});
    TFExtintores &w = open(1);
    EXPECT_EQ(w.SGQuestoes->sheet().rowCount(), 2);
    EXPECT_EQ(w.MSHist.sql().first(), QStringLiteral("Select TOP 2 * from Historial Where "));
    EXPECT_EQ(shown(w), std::vector<Row>({{"--.--.--", "----", false}}));
}

// A picture of the window with a filled list and answers, for a person to look at.
TEST_P(EquipAnswers, Screenshot)
{
    const char *places[] = {
        "Corredor piso 0 junto à escada", "Cozinha do restaurante", "Armazém de produtos", "Entrada principal",
        "Cave, parque de estacionamento", "Sala de máquinas"};
    // Six items dated one day apart, newest first, on alternating floors. Only item 0 answers NÃO
    // to q1 + 1.
    for (int i = 0; i < 6; ++i) {
        const qint64 id = addEquip(connection(),
                                   {.lastInspection = last.addDays(-i),
                                    .code = QStringLiteral("EXT-%1").arg(i + 1),
                                    .designation = places[i],
                                    .floor = i % 2 ? "P0" : "P-1",
                                    .manufacturer = QStringLiteral("10%1").arg(i),
                                    .card = 100 + i,
                                    .planPosition = i + 1,
                                    .notes = "Verificado com o responsável."});
        addAnswer(connection(), {.equipment = id, .question = q1, .when = last.addDays(-i), .code = 2});
        addAnswer(connection(),
                  {.equipment = id, .question = q1 + 1, .when = last.addDays(-i), .code = i == 0 ? 1 : 2});
        addAnswer(
            connection(),
            {.equipment = id, .question = q1 + 2, .when = last.addDays(-i), .code = 7, .text = "Sinalética nova"});
    }
    TFExtintores &w = open(1);
    // Index 1 of the order combo makes item 0 the one shown, which is why the grid's second row
    // reads NÃO.
    w.CBAscDesc->setCurrentIndex(1);
    w.resize(1280, 720);
    w.show();
    QCoreApplication::processEvents();
    // The folder sits beside the test binary's directory and is created if it is missing. One file
    // is written per backend.
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    const QString file = folder
        + QStringLiteral("/equipment_window_%1.png").arg(QString::fromStdString(testsupport::backendName(GetParam())));
    EXPECT_TRUE(w.grab().save(file));
    EXPECT_EQ(shown(w)[1].answer, QStringLiteral("NÃO"));

    // The fixture calls this hook when the change button opens the editor. It saves the editor's
    // picture under the same name with "editor" in place of "window", then answers No.
    editor = [&](TFInsAltEquip &ed) {
        ed.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ed.grab().save(QString(file).replace(QStringLiteral("window"), QStringLiteral("editor"))));
        return modal::No;
    };
    w.BtAlterarEquip->click();
    // The hook must have run exactly once for that single click.
    EXPECT_EQ(editorRuns, 1);
}

TARNELO_INSTANTIATE_BACKENDS(EquipAnswers);

}   // namespace
