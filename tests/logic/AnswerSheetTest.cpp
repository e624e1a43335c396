// Placement of the newest answer per question in the answers grid's cells.
#include "logic/AnswerSheet.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Their dates appear in the sheet as n and o below, written day.month.year.
const QDateTime newer(QDate(2025, 3, 14), QTime(10, 30, 0, 0));
const QDateTime older(QDate(2025, 2, 3), QTime(9, 0, 0, 0));

// One row as the grid should show it; red is what isFault reports.
struct Shown {
    QString date;
    QString answer;
    bool red;
    QString inspector;
};

struct Case {
    const char *name;
    std::vector<AnswerSheet::Question> questions;
    std::vector<AnswerSheet::Answer> answersNewestFirst;
    // Row 0 is not compared; the sheet is expected to have one more row than this list.
    std::vector<Shown> rows;   // rows 1..n
};

// The question text is "questão <id>", and the fault code defaults to "1".
AnswerSheet::Question question(const char *id, const char *fault = "1")
{
    return {QStringLiteral("questão %1").arg(QLatin1String(id)), QLatin1String(id), QLatin1String(fault)};
}

// The code is a QVariant so that a case can give a null code.
AnswerSheet::Answer answer(int questionId, const QDateTime &when, QVariant code, const char *text = "",
                           const char *who = "insp")
{
    return {questionId, when, std::move(code), QString::fromUtf8(text), QLatin1String(who)};
}

const QString n = QStringLiteral("14.03.2025");
const QString o = QStringLiteral("03.02.2025");
const QString noDate = QStringLiteral("--.--.--");
const QString noAnswer = QStringLiteral("----");

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, ShowsTheNewestAnswerOfEachQuestionRow)
{
    const Case &c = GetParam();
    AnswerSheet sheet;
    sheet.loadQuestions(c.questions);
    // reset comes after loadQuestions and before any place, so every row starts with the reset
    // texts.
    sheet.reset();
    // Answers go in newest first, in the order the case lists them.
    for (const AnswerSheet::Answer &a : c.answersNewestFirst)
        sheet.place(a);
    ASSERT_EQ(sheet.rowCount(), int(c.rows.size()) + 1);
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const Shown &want = c.rows[size_t(row - 1)];
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet.cell(AnswerSheet::ColDate, row), want.date);
        EXPECT_EQ(sheet.cell(AnswerSheet::ColAnswer, row), want.answer);
        EXPECT_EQ(sheet.isFault(row), want.red);
        EXPECT_EQ(sheet.cell(AnswerSheet::ColInspector, row), want.inspector);
        // A row counts as answered exactly when an inspector shows.
        EXPECT_EQ(sheet.isAnswered(row), !want.inspector.isEmpty());
    }
}

// By these cases, code 2 shows SIM, 1 shows NÃO and 3 shows N/A; other codes show the free text. A
// row is red when the code matches its question's fault code: question 12, whose fault is "1",
// answered 1 turns red. Older answers fill only rows that newer ones left open.
INSTANTIATE_TEST_SUITE_P(
    AnswerSheet, Placement,
    ::testing::Values(
        Case{"ThreeQuestionsAllAnsweredByTheLastInspection",
             {question("11"), question("12"), question("13")},
             {answer(11, newer, 2), answer(12, newer, 1), answer(13, newer, 3), answer(11, older, 1)},
             {{n, "SIM", false, "insp"}, {n, "NÃO", true, "insp"}, {n, "N/A", false, "insp"}}},
        Case{"UnansweredQuestionTakesAnOlderAnswerWithinTheLimit",
             {question("11"), question("12"), question("13")},
             {answer(11, newer, 2), answer(12, newer, 2), answer(11, older, 2), answer(13, older, 2, "", "velho")},
             {{n, "SIM", false, "insp"}, {n, "SIM", false, "insp"}, {o, "SIM", false, "velho"}}},
        Case{"UnansweredQuestionBeyondTheLimitShowsTheResetTexts",
             {question("11"), question("12"), question("13")},
             {answer(11, newer, 2), answer(12, newer, 2), answer(11, older, 2), answer(12, older, 2)},
             {{n, "SIM", false, "insp"}, {n, "SIM", false, "insp"}, {noDate, noAnswer, false, ""}}},
        Case{"RepeatedQuestionFillsTheUpperRowFirst",
             {question("11"), question("12"), question("11")},
             {answer(11, newer, 2, "", "a"), answer(12, newer, 2), answer(11, older, 1, "", "b")},
             {{n, "SIM", false, "a"}, {n, "SIM", false, "insp"}, {o, "NÃO", true, "b"}}},
        Case{"OtherCodesShowTheirFreeText",
             {question("11"), question("12")},
             {answer(11, newer, 7, "Extintor em falta"), answer(12, newer, 4, "ver nota")},
             {{n, "Extintor em falta", false, "insp"}, {n, "ver nota", false, "insp"}}},
        Case{"EmptyFreeTextClosesTheRow",
             {question("11")},
             {answer(11, newer, 7, ""), answer(11, older, 2)},
             {{n, "", false, "insp"}}},
        Case{"FreeTextOfFourDashesLeavesTheRowOpen",
             {question("11")},
             {answer(11, newer, 7, "----"), answer(11, older, 2, "", "velho")},
             {{o, "SIM", false, "velho"}}},
        Case{"FaultByTheQuestionsCode",
             {question("11", "2"), question("12", "1"), question("13", ""), question("14", "x")},
             {answer(11, newer, 2), answer(12, newer, 2), answer(13, newer, QVariant()), answer(14, newer, 0, "-")},
             {{n, "SIM", true, "insp"}, {n, "SIM", false, "insp"}, {n, "", true, "insp"}, {n, "-", true, "insp"}}},
        Case{"AnswerWithoutItsQuestionIsSkipped",
             {question("11")},
             {answer(99, newer, 2)},
             {{noDate, noAnswer, false, ""}}},
        Case{"NoQuestionsKeepsOneEmptyRow", {}, {}, {{noDate, noAnswer, false, ""}}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A second reset puts the answer cell back to "----" and clears red and the inspector, even after
// a faulty answer.
TEST(AnswerSheet, ResetAfterAnAnswerClearsRedAndInspector)
{
    AnswerSheet sheet;
    sheet.loadQuestions({question("11", "2")});
    sheet.reset();
    sheet.place(answer(11, newer, 2));
    ASSERT_TRUE(sheet.isFault(1));
    sheet.reset();
    EXPECT_EQ(sheet.cell(AnswerSheet::ColAnswer, 1), noAnswer);
    EXPECT_FALSE(sheet.isFault(1));
    EXPECT_FALSE(sheet.isAnswered(1));
}

TEST(AnswerSheet, ClearingEmptiesDateAndAnswerButKeepsTheQuestion)
{
    AnswerSheet sheet;
    sheet.loadQuestions({question("11")});
    sheet.reset();
    // clearAnswers leaves date and answer empty, not at the reset texts, and keeps the question
    // text and id.
    sheet.clearAnswers();
    EXPECT_EQ(sheet.cell(AnswerSheet::ColDate, 1), QString());
    EXPECT_EQ(sheet.cell(AnswerSheet::ColAnswer, 1), QString());
    EXPECT_EQ(sheet.cell(AnswerSheet::ColQuestion, 1), QStringLiteral("questão 11"));
    EXPECT_EQ(sheet.cell(AnswerSheet::ColQuestionId, 1), QStringLiteral("11"));
}

}   // namespace
