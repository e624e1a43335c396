#pragma once

#include "logic/AnswerSheet.h"
#include "logic/AnswerTables.h"

#include <QTableWidget>
#include <utility>
#include <vector>

namespace db {
class Query;
}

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
    // Builds the question statement of the tables on `questions`, binds the
    // installation (PAR_ID_INST) and the member's own parameters, opens it and
    // loads the rows.
    void loadQuestions(db::Query &questions, qint32 installationId,
                       const std::vector<std::pair<QString, qint64>> &ownParameters = {});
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
