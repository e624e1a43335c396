/*
 * Keeps the cells of an answers grid. loadQuestions writes the question rows from row 1. reset
 * puts the placeholders into the date and answer columns, and clearAnswers empties those columns.
 * place then fills the first matching row that still reads "----". Because place skips every row
 * without that placeholder, reset must come before answers are placed, and after clearAnswers
 * nothing can be placed. Ids and codes are compared as integers through integerOrZero, so every
 * text that is not a number counts as 0.
 */
#include "logic/AnswerSheet.h"

namespace {

// Integer value of a cell or a database value; 0 when empty or not a number.
qint64 integerOrZero(const QString &text)
{
    bool ok = false;
    // For example, "12" gives 12, while "" and "abc" both give 0, the same as "0".
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

qint64 integerOrZero(const QVariant &value)
{
    return value.isNull() ? 0 : integerOrZero(value.toString());
}

}   // namespace

const QString AnswerSheet::NoDate = QStringLiteral("--.--.--");
const QString AnswerSheet::NoAnswer = QStringLiteral("----");

AnswerSheet::AnswerSheet() : m_rows(2) {}

void AnswerSheet::loadQuestions(const std::vector<Question> &questions)
{
    // On a fresh sheet row 1 already exists and later rows are appended, so three questions fill
    // rows 1 to 3 and leave a row count of 4.
    int row = 1;
    for (const Question &q : questions) {
        if (row > 1)
            m_rows.emplace_back();
        Row &r = m_rows[row];
        r.cells[ColQuestion] = q.text;
        r.cells[ColQuestionId] = q.id;
        r.cells[ColFaultCode] = q.faultCode;
        r.cells[ColInspector].clear();
        ++row;
    }
}

void AnswerSheet::clearAnswers()
{
    for (int row = 1; row < rowCount(); ++row) {
        m_rows[row].cells[ColDate].clear();
        m_rows[row].cells[ColAnswer].clear();
    }
}

void AnswerSheet::reset()
{
    for (int row = 1; row < rowCount(); ++row) {
        Row &r = m_rows[row];
        r.cells[ColDate] = NoDate;
        r.cells[ColAnswer] = NoAnswer;
        r.cells[ColInspector].clear();
        r.fault = false;
    }
}

void AnswerSheet::place(const Answer &answer)
{
    const qint64 question = integerOrZero(answer.questionId);
    for (int row = 1; row < rowCount(); ++row) {
        Row &r = m_rows[row];
        // An id that is not a number reads 0 and matches any row whose id also reads 0. Once a row
        // is answered, older answers of the same question find no free row and are dropped.
        if (integerOrZero(r.cells[ColQuestionId]) != question || r.cells[ColAnswer] != NoAnswer)
            continue;
        r.cells[ColDate] = answer.date.isValid() ? answer.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        r.fault = isFault(answer, r.cells[ColFaultCode]);
        r.cells[ColAnswer] = answerText(answer);
        r.cells[ColInspector] = answer.inspector;
        return;
    }
}

QString AnswerSheet::answerText(const Answer &answer)
{
    switch (integerOrZero(answer.code)) {
    case 1: return QStringLiteral("NÃO");
    case 2: return QStringLiteral("SIM");
    case 3: return QStringLiteral("N/A");
    default: return answer.freeText;
    }
}

bool AnswerSheet::isFault(const Answer &answer, const QString &faultCode)
{
    // For example, code 1 with fault code "1" is a fault. An empty fault code reads 0, so it
    // matches only a code that is null or not a number.
    return integerOrZero(answer.code) == integerOrZero(faultCode);
}
