// The listing of equipment with open problems on a real database, read back
// by xlrd and POI: the items whose last inspection left open answers, each
// followed by those answers' questions, long questions on double-height rows.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "reports/GestaoRelatorios.h"
#include "widgets/JanelaCancelarProcesso.h"

using namespace testrows;
using namespace reportstest;

namespace {

class OpenProblemsTest : public ReportsTest {
protected:
    Read run(const QString &cancelAt = {}) { return runListing(&Ui::GestaoRelatorios::BtVistoriasCProb, cancelAt); }
    qint64 item(const QString &code, qint32 type, const QString &floor, const QDateTime &last, qint32 active = 1)
    {
        EquipRow row = equipRow(code, type, active);
        row.floor = floor;
        row.designation = QStringLiteral("Local ") + code;
        row.lastInspection = last;
        return addEquip(connection(), row);
    }
    void answer(qint64 equip, qint64 question, const QDateTime &when, qint32 open)
    {
        addAnswer(connection(),
                  {.equipment = equip, .question = qint32(question), .when = when, .code = 1, .open = open});
    }
    // Column 5 of each data row ("Local ..." for an item, the question's text for a question).
    static QStringList listed(const xlsreaders::Sheet &sheet)
    {
        QStringList rows;
        for (int r = 5; !sheet.text(r, 4).isEmpty(); ++r)
            rows << sheet.text(r, 4);
        return rows;
    }
};

TEST_P(OpenProblemsTest, ItemsWithTheOpenQuestionsOfTheirLastInspection)
{
    const QDateTime last = at(2026, 2, 20, 14, 5, 7, 120);
    const QString q64 = QStringLiteral("Sinalética de emergência visível e desobstruída à saída da cave?")
                            .leftJustified(64, QLatin1Char('.'));
    const QString q65 = q64 + QLatin1Char('!');
    ASSERT_EQ(q64.size(), 64);
    const qint64 short1 = addQuestion(connection(), QStringLiteral("Selo intacto?"));
    const qint64 long64 = addQuestion(connection(), q64);
    const qint64 long65 = addQuestion(connection(), q65);

    const qint64 hydrant = item(QStringLiteral("HID-1"), 2, QStringLiteral("a"), last);
    answer(hydrant, short1, last, 1);
    const qint64 ext = item(QStringLiteral("EXT-1"), 1, QStringLiteral("B"), last);
    answer(ext, long64, last, 1);
    answer(ext, long65, last, 1);
    answer(ext, short1, last, 1);
    answer(ext, short1, last, 1);                // twice the same question: two rows
    answer(ext, short1, last, 0);                // answered without a problem
    answer(ext, short1, last.addDays(-40), 1);   // an older inspection
    const qint64 ext0 = item(QStringLiteral("EXT-0"), 1, QStringLiteral("a"), last);
    answer(ext0, short1, last.addMSecs(1), 1);   // after the last inspection: listed, no question
    const qint64 old = item(QStringLiteral("EXT-OLD"), 1, QStringLiteral("a"), last);
    answer(old, short1, last.addDays(-40), 1);   // open problems of older inspections only
    const qint64 off = item(QStringLiteral("EXT-OFF"), 1, QStringLiteral("a"), last, 0);
    answer(off, short1, last, 1);

    const Read read = run();
    const xlsreaders::Sheet &sheet = read.sheet();
    const QStringList rows = listed(sheet);
    ASSERT_EQ(rows.size(), 8) << rows.join(QLatin1Char('|')).toStdString();
    // By type, then floor in upper case: EXT-0 (a) and EXT-1 (B), then the hydrant.
    EXPECT_EQ(rows[0], QStringLiteral("Local EXT-0"));
    EXPECT_EQ(rows[1], QStringLiteral("Local EXT-1"));
    QStringList questions = rows.mid(2, 4);
    questions.sort();
    QStringList expected = {q64, q65, QStringLiteral("Selo intacto?"), QStringLiteral("Selo intacto?")};
    expected.sort();
    EXPECT_EQ(questions, expected);
    EXPECT_EQ(rows[6], QStringLiteral("Local HID-1"));
    EXPECT_EQ(rows[7], QStringLiteral("Selo intacto?"));

    EXPECT_EQ(rowTexts(sheet, 7, 7),
              (QStringList{QString::number(ext), QStringLiteral("20.02.2026"), QStringLiteral("EXT-1"),
                           QStringLiteral("B"), QStringLiteral("Local EXT-1"), QString(), QStringLiteral("0")}));
    EXPECT_EQ(rowTexts(sheet, 8, 7).mid(0, 4), (QStringList{{}, {}, {}, {}}));
    // Questions of up to 64 characters keep the model's height; longer ones double it.
    const int model = sheet.rowInfo(rows.indexOf(QStringLiteral("Selo intacto?")) + 5)->height;
    EXPECT_GT(model, 0);
    EXPECT_EQ(sheet.rowInfo(rows.indexOf(q64) + 5)->height, model);
    EXPECT_EQ(sheet.rowInfo(rows.indexOf(q65) + 5)->height, 2 * model);
    EXPECT_EQ(read.poi.sheets[0].rowInfo(rows.indexOf(q65) + 5)->height, 2 * model);
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("EQUIP./PROB VST - Centro Comercial Sol"));
    EXPECT_EQ(sheet.text(14, 4), QString()) << "the four model rows are gone";
}

// A cancel seen in the question loop ends it, and the items' loop with it.
TEST_P(OpenProblemsTest, ACancelEndsTheQuestionsAndTheItems)
{
    const QDateTime last = at(2026, 2, 20, 14, 5);
    const qint64 question = addQuestion(connection(), QStringLiteral("Selo intacto?"));
    for (const QString &code : {QStringLiteral("EXT-1"), QStringLiteral("EXT-2")})
        answer(item(code, 1, QStringLiteral("0"), last), question, last, 1);
    const Read read = run(QStringLiteral("Equip.:Local EXT-1"));
    EXPECT_EQ(listed(read.sheet()), QStringList{QStringLiteral("Local EXT-1")});
}

TEST_P(OpenProblemsTest, AnInstallationWithoutOpenProblemsGivesTheHeaderAlone)
{
    const QDateTime last = at(2026, 2, 20, 14, 5);
    answer(item(QStringLiteral("EXT-1"), 1, QStringLiteral("0"), last), 1, last, 0);
    const Read read = run();
    for (const xlsreaders::Cell &cell : read.sheet().cells) {
        if (cell.row >= 5) {
            EXPECT_EQ(cell.type, QStringLiteral("blank")) << cell.row << "," << cell.col;
        }
    }
}

TARNELO_INSTANTIATE_BACKENDS(OpenProblemsTest);

}   // namespace
