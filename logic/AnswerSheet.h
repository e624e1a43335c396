#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

// The cells of an inspection answers grid, without a screen: one fixed row
// (row 0) and one fixed column (column 0), the question rows below, and the
// newest answer of each question placed into them. The equipment and works
// windows show it through AnswersGrid; the inspection sheets print it as it is.
class AnswerSheet {
public:
    enum Column {
        ColFixed = 0,
        ColQuestion = 1,     // question text
        ColDate = 2,         // date of the shown answer, or "--.--.--"
        ColAnswer = 3,       // answer text, or "----"
        ColQuestionId = 4,   // hidden: the question's id
        ColFaultCode = 5,    // hidden: the answer code that marks a fault
        ColInspector = 6,    // hidden: who gave the shown answer
        ColumnCount = 7
    };

    struct Question {
        QString text;
        QString id;          // as text, read back as an integer
        QString faultCode;   // as text; empty when the database holds none
    };

    // One answer row of the database, as read.
    struct Answer {
        QVariant questionId;
        QDateTime date;
        QVariant code;   // 1 "NÃO", 2 "SIM", 3 "N/A", anything else: freeText
        QString freeText;
        QString inspector;
    };

    static const QString NoDate;     // "--.--.--"
    static const QString NoAnswer;   // "----"

    AnswerSheet();

    // Fills rows 1..n with the questions in their order; the sheet grows to n + 1
    // rows (it keeps its two rows when there is no question).
    void loadQuestions(const std::vector<Question> &questions);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const QString &cell(int column, int row) const { return m_rows.at(row).cells.at(column); }
    bool isFault(int row) const { return m_rows.at(row).fault; }
    // True when the row shows an answer (the detail box opens only then).
    bool isAnswered(int row) const { return row > 0 && !cell(ColInspector, row).isEmpty(); }

    // Empties the date and answer columns of every question row (while a list reopens).
    void clearAnswers();
    // The texts of a row without an answer: "--.--.--", "----" in black, no inspector.
    void reset();
    // Places one answer into the first row of its question that still reads
    // "----"; an answer without such a row is skipped. Fed newest first, every
    // question row ends up with the newest answer fetched for it.
    void place(const Answer &answer);

    static QString answerText(const Answer &answer);
    // An answer is a fault when its code equals the question's fault code (both
    // read as integers, anything else counting as 0).
    static bool isFault(const Answer &answer, const QString &faultCode);

private:
    struct Row {
        std::array<QString, ColumnCount> cells;
        bool fault = false;
    };
    std::vector<Row> m_rows;
};
