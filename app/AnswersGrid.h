#pragma once

#include "app/AnswerSheet.h"

#include <QStringList>
#include <QTableWidget>

namespace db {
class Query;
}

// Where one window's answers grid finds its questions and answers: the
// equipment window reads Questoes/Historial, the works window
// QuestoesObr/HistorialObr. Everything else about the grid is shared.
struct AnswerTables {
    // Question statement: its lines, then the order line. The caller binds its parameters.
    QStringList questionLines;
    QString questionOrder;
    QString questionText, questionId, faultCode;   // question columns

    // Answer statement: "Select TOP <rows> * from <answerTable> Where ", the
    // condition lines, the order line. Binds PAR_ID_INST and the owner parameter.
    QString answerTable;
    QStringList answerLines;
    QString answerOrder;
    QString ownerParameter;                                                        // e.g. "PAR_ID_EQUIP"
    QString answerQuestion, answerDate, answerCode, answerText, answerInspector;   // answer columns
};

// Builds the question statement (parameters left to the caller).
void setQuestionsSql(db::Query &query, const AnswerTables &tables);
// Builds the answer statement limited to `rowCount` rows, with its parameters bound.
void setAnswersSql(db::Query &query, const AnswerTables &tables, int rowCount, qint32 installationId, qint64 ownerId);

// The answers grid: question text, date and answer visible; question id,
// fault code and inspector kept in hidden columns. The fixed row and column
// of the sheet are the view's headers. A double click on an answered row opens
// the inspection-detail box.
class AnswersGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit AnswersGrid(QWidget *parent = nullptr);

    void setTables(const AnswerTables &tables) { m_tables = tables; }
    const AnswerTables &tables() const { return m_tables; }
    const AnswerSheet &sheet() const { return m_sheet; }

    // Reads the open question query into the question rows (once per window).
    void loadQuestions(db::Query &questions);
    // Empties the date and answer columns (while the owner's list reopens).
    void clearAnswers();
    // Fetches and shows the newest answers of one owner through `answers`.
    void showAnswers(db::Query &answers, qint32 installationId, qint64 ownerId);

    // The detail box of a row (grid coordinates of the sheet, row 0 fixed).
    void openDetail(int sheetRow);

private:
    void render();

    AnswerTables m_tables;
    AnswerSheet m_sheet;
};
