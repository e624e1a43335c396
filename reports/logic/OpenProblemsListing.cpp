/*
 * Builds the open-problems listing. One statement reads the active items whose last inspection
 * left open problems. Another reads the open answers, with their question text, of the
 * installation's last inspections, grouped in memory by item. For each item, fillOpenProblems
 * writes an item row copied from model row 6, then one row copied from model row 8 per answer
 * dated at its last inspection. Writing starts at row 10.
 */
#include "reports/logic/OpenProblemsListing.h"

#include "reports/logic/CellWrites.h"
#include "reports/logic/EquipmentSql.h"
#include "reports/logic/RowGroups.h"
#include "xls/Workbook.h"

#include <algorithm>

namespace reports {

namespace {

using As = reportcells::ListingColumn::As;

constexpr int kEquipmentModelRow = 6;
constexpr int kQuestionModelRow = 8;

const std::vector<reportcells::ListingColumn> equipmentColumns = {
    {1, QStringLiteral("IdRegEq"), As::Number},    {2, QStringLiteral("DataUltVist"), As::Date},
    {3, QStringLiteral("CodEquip"), As::Text},     {4, QStringLiteral("Piso"), As::Text},
    {5, QStringLiteral("DesigEq"), As::Text},      {6, QStringLiteral("CodFab"), As::Text},
    {7, QStringLiteral("IdPosPlanta"), As::Number}};

// Characters, not UTF-16 units: a text of 64 characters fits its line whatever they are.
qsizetype characters(const QString &text)
{
    // An emoji counts as one character here, although it is two UTF-16 units in QString::size().
    return text.toUcs4().size();
}

void fillOpenProblems(xls::Workbook &book, ReportQueries &q, const InstallationNow &installationNow,
                      const LoopHooks &hooks)
{
    db::Query &items = q.MSEquip;
    db::Query &questions = q.MSQuest;
    sqllines::reopenTogether({{&items, openProblemEquipmentSql(installationNow())},
                              {&questions, lastInspectionsOpenQuestionsSql(installationNow())}});
    // Groups the answers by item id; the statement's order keeps each item's answers in the order
    // they were recorded.
    const RowGroups questionsByItem(questions, QStringLiteral("ApEquipHis"));
    // The first written row, below both model rows.
    int row = 10;
    for (items.first(); !items.eof(); items.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        writeProblemItemRow(book, row, items);
        ++row;
        // The answers carry the stamp of the inspection the item's row shows.
        const QDateTime lastInspection = items.asDateTime(QStringLiteral("DataUltVist"));
        for (const int answer : questionsByItem.of(items.asInt(QStringLiteral("IdRegEq")))) {
            // Only answers whose DataHis equals the item's DataUltVist become its question rows;
            // other answers are skipped before the flag is polled.
            if (questions.value(answer, QStringLiteral("DataHis")).toDateTime() != lastInspection)
                continue;
            if (hooks.cancelled())
                break;
            writeQuestionRow(book, row, questions.value(answer, QStringLiteral("Questao")).toString());
            ++row;
        }
    }
}

}   // namespace

sqllines::SqlLines openProblemEquipmentSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    // The open-problems test is added to the active-item conditions, so only items with such an
    // answer come back, ordered by type and then floor.
    sql.lines = QStringList{QStringLiteral("Select * from Equip Where ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST ")}
        + openProblemsCondition() + QStringList{QStringLiteral(" Order By ApTpEq, UPPER(Piso)")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

sqllines::SqlLines lastInspectionsOpenQuestionsSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    // Ties each answer to its item's last inspection (DataHis = DataUltVist) and to its question
    // for the text; results are ordered by item, then by answer id.
    sql.lines = {QStringLiteral("Select ApEquipHis, DataHis, Questao from Equip, Historial, Questoes Where "),
                 QStringLiteral("ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST "),
                 QStringLiteral("AND ApEquipHis = IdRegEq "),
                 QStringLiteral("AND DataHis = DataUltVist "),
                 QStringLiteral("AND SitParaResolv = 1 "),
                 QStringLiteral("AND IdRegQst = ApQuestaoHis "),
                 QStringLiteral("Order By ApEquipHis, IdRegHis")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

void writeProblemItemRow(xls::Workbook &book, int row, const db::Query &items)
{
    book.insertAndCopyRows(kEquipmentModelRow, kEquipmentModelRow, row, 1);
    writeColumns(book, row, items, equipmentColumns);
}

void writeQuestionRow(xls::Workbook &book, int row, const QString &question)
{
    book.insertAndCopyRows(kQuestionModelRow, kQuestionModelRow, row, 1);
    // Read after the copy but before the text is written, so a copied height of 15 becomes 30 for
    // a long question, unless the text already made the row taller.
    const int copiedHeight = book.getRowHeight(row);
    textCell(book, row, 5, question);
    // Twice the height copied from row 8; the text written may have grown it already.
    if (characters(question) > kQuestionLineCharacters)
        book.setRowHeight(row, std::max(book.getRowHeight(row), 2 * copiedHeight));
}

ReportDefinition openProblemsListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                     InstallationNow installationNow)
{
    // The title goes in column 2, and the span that starts at the item model row is removed before
    // saving.
    return listingReport({QStringLiteral("EquipProbVistorias.xls"),
                          QStringLiteral("RelatEqProbVst_"),
                          2,
                          QStringLiteral("EQUIP./PROB VST - "),
                          {{kEquipmentModelRow, 4}}},
                         queries, installationLabel, today, std::move(installationNow), fillOpenProblems);
}

}   // namespace reports
