/*
 * Shows an AnswerSheet in a QTableWidget. The sheet holds the data, and its fixed row 0 and column
 * 0 become the view's headers, so render() copies each sheet cell (c, row) to view cell (row - 1,
 * c - 1). Questions are loaded first, from a query built on m_tables, and their id, fault code and
 * inspector columns are hidden. showAnswers then resets the sheet and places one owner's answers,
 * and clearAnswers empties them. m_tables names the columns that every query is read by, so
 * setTables has to come before any load.
 */
#include "widgets/AnswersGrid.h"

#include "db/Query.h"
#include "widgets/JanelaIdBombeiro.h"
#include "widgets/Modal.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>

namespace {
// The visible columns of the sheet (1..6) are the view's columns 0..5.
constexpr int viewColumn(int sheetColumn)
{
    // Sheet column 1 is view column 0: for example, ColQuestion lands in the first visible column.
    return sheetColumn - 1;
}
}   // namespace

AnswersGrid::AnswersGrid(QWidget *parent) : QTableWidget(parent)
{
    // The sheet's column 0 is the vertical header, so the view has one column fewer than the
    // sheet.
    setColumnCount(AnswerSheet::ColumnCount - 1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A long question wraps onto more lines, its row growing, rather than being cut.
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setFixedHeight(8);   // the fixed row carries no captions
    verticalHeader()->setFixedWidth(20);     // the fixed column is empty
    verticalHeader()->setMinimumSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The question takes the room left; date and answer fit their texts.
    horizontalHeader()->setSectionResizeMode(viewColumn(AnswerSheet::ColQuestion), QHeaderView::Stretch);
    // The width is the advance of a sample text, so a date fits without eliding.
    setColumnWidth(viewColumn(AnswerSheet::ColDate), fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")));
    setColumnWidth(viewColumn(AnswerSheet::ColAnswer),
                   fontMetrics().horizontalAdvance(QStringLiteral("Sem observações")));
    // Empty labels keep Qt from numbering the 8-pixel header.
    setHorizontalHeaderLabels(QStringList(columnCount(), QString()));
    // Adds one to the view row to get the sheet row, since sheet row 0 is the header.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openDetail(row + 1); });
    render();
}

void AnswersGrid::loadQuestions(db::Query &questions)
{
    std::vector<AnswerSheet::Question> rows;
    // Each record becomes one question row, in the query's order.
    for (int r = 0; r < questions.recordCount(); ++r)
        rows.push_back({questions.value(r, m_tables.questionText).toString(),
                        questions.value(r, m_tables.questionId).toString(),
                        questions.value(r, m_tables.faultCode).toString()});
    m_sheet.loadQuestions(rows);
    // Hides every sheet column from ColQuestionId to ColInspector, so only the question, the date
    // and the answer stay visible.
    for (int c = AnswerSheet::ColQuestionId; c <= AnswerSheet::ColInspector; ++c)
        setColumnHidden(viewColumn(c), true);
    render();
}

void AnswersGrid::loadQuestions(db::Query &questions, qint32 installationId,
                                const std::vector<std::pair<QString, qint64>> &ownParameters)
{
    // The statement is rebuilt and the parameters cleared, so no binding from an earlier
    // installation carries over.
    setQuestionsSql(questions, m_tables);
    questions.clearParams();
    for (const auto &[name, value] : ownParameters)
        questions.setInt(name, value);
    questions.setInt(QStringLiteral("PAR_ID_INST"), installationId);
    questions.open();
    loadQuestions(questions);
}

void AnswersGrid::clearAnswers()
{
    m_sheet.clearAnswers();
    render();
}

void AnswersGrid::showAnswers(db::Query &answers, qint32 installationId, qint64 ownerId)
{
    // The sheet's row count goes into the statement, so questions must be loaded before answers
    // are shown.
    setAnswersSql(answers, m_tables, m_sheet.rowCount(), installationId, ownerId);
    answers.open();
    // Reset before placing, so no answer of the previous owner stays in a row the new one leaves
    // empty.
    m_sheet.reset();
    for (int r = 0; r < answers.recordCount(); ++r)
        m_sheet.place({answers.value(r, m_tables.answerQuestion), answers.value(r, m_tables.answerDate).toDateTime(),
                       answers.value(r, m_tables.answerCode), answers.value(r, m_tables.answerText).toString(),
                       answers.value(r, m_tables.answerInspector).toString()});
    render();
}

void AnswersGrid::openDetail(int sheetRow)
{
    // Refuses the fixed row 0, rows past the last one and rows with no answer.
    if (sheetRow <= 0 || sheetRow >= m_sheet.rowCount() || !m_sheet.isAnswered(sheetRow))
        return;
    // The box frees itself when it closes.
    QPointer<TFIdBombeiro> box = new TFIdBombeiro(window());
    box->LbIdUser->setText(m_sheet.cell(AnswerSheet::ColInspector, sheetRow));
    box->LbQuestao->setText(m_sheet.cell(AnswerSheet::ColQuestion, sheetRow));
    box->LbResposta->setText(m_sheet.cell(AnswerSheet::ColAnswer, sheetRow));
    modal::exec(box);
    if (box)
        box->close();
}

void AnswersGrid::render()
{
    // View rows are the sheet's rows minus the fixed one. Items are made the first time a cell is
    // needed and reused on every later render.
    setRowCount(m_sheet.rowCount() - 1);
    setVerticalHeaderLabels(QStringList(rowCount(), QString()));
    for (int row = 1; row < m_sheet.rowCount(); ++row) {
        for (int c = AnswerSheet::ColQuestion; c < AnswerSheet::ColumnCount; ++c) {
            QTableWidgetItem *it = item(row - 1, viewColumn(c));
            if (!it) {
                it = new QTableWidgetItem;
                if (c == AnswerSheet::ColDate || c == AnswerSheet::ColAnswer)
                    it->setTextAlignment(Qt::AlignCenter);
                setItem(row - 1, viewColumn(c), it);
            }
            it->setText(m_sheet.cell(c, row));
            if (c == AnswerSheet::ColAnswer)
                it->setForeground(m_sheet.isFault(row) ? QColor(255, 0, 0) : QColor(Qt::black));
        }
    }
}
