/*
 * Builds per-record versions of three listings. Each public function takes the window's definition
 * of a listing and replaces only its fill, with a fill that walks one driving query and issues a
 * separate statement for each item, form or route. The fills share the ReportQueries cursors
 * (MSVistorias, MSEquip, MSQuest, MSRoteiros). An inner query is therefore reopened for every
 * outer row and closed or reopened before its next use. Rows are written downward from a fixed
 * first row. Every loop checks the hooks for cancelling and posts a progress text naming the
 * record.
 */
#include "tests/reports/PerItemListings.h"

#include "reports/logic/EquipmentSql.h"
#include "reports/logic/FormsAndRoutesListing.h"
#include "reports/logic/InstallationState.h"
#include "reports/logic/OpenProblemsListing.h"

namespace peritem {

namespace {

using reports::LoopHooks;
using reports::ReportQueries;
using Fill = void (*)(xls::Workbook &, ReportQueries &, const reports::InstallationNow &, const LoopHooks &);

// Builds a statement from its lines with one named parameter already bound; callers may bind more
// on the returned value, as openQuestionsSql does for its second parameter.
sqllines::SqlLines sql(const QStringList &lines, const QString &name, const QVariant &value)
{
    sqllines::SqlLines s;
    s.lines = lines;
    s.bind(name, value);
    return s;
}

// True when the active Equip row with this id also matches the shared open-problems condition,
// which is appended as extra lines after the base WHERE. The query is closed before returning so
// that itemRoutes can reopen the same MSEquip cursor for the same item.
bool hasOpenProblems(db::Query &query, qint64 equipId)
{
    sqllines::reopen(query,
                     sql(QStringList{QStringLiteral("Select * from Equip Where IdRegEq = :PAR_ID_EQ AND ActivoEq = 1 ")}
                             + reports::openProblemsCondition(),
                         QStringLiteral("PAR_ID_EQ"), equipId));
    const bool open = !query.isEmpty();
    query.close();
    return open;
}

// Collects (ApIdVistER, ApIdRotER) pairs from EquipRot in the order the database returns them;
// reports::routeTexts turns the whole list into the row's route texts.
reports::RouteTexts itemRoutes(db::Query &query, qint64 equipId)
{
    sqllines::reopen(query,
                     sql({QStringLiteral("Select * from EquipRot Where ApIdEqER = :PAR_ID_EQ ")},
                         QStringLiteral("PAR_ID_EQ"), equipId));
    std::vector<std::pair<qint64, qint64>> entries;
    for (query.first(); !query.eof(); query.next())
        entries.emplace_back(query.asInt(QStringLiteral("ApIdVistER")), query.asInt(QStringLiteral("ApIdRotER")));
    query.close();
    return reports::routeTexts(std::move(entries));
}

// The validity rows of the whole installation are read once, before the loop, into `validity`.
// Only the open-problem check and the routes are read per item, both through MSEquip. Rows start
// at kStateFirstRow and advance by one per item.
void fillInstallationState(xls::Workbook &book, ReportQueries &q, const reports::InstallationNow &installationNow,
                           const LoopHooks &hooks)
{
    db::Query &items = q.MSVistorias;
    sqllines::reopen(items, reports::activeEquipmentByFloorSql(installationNow()));
    sqllines::reopen(q.MSQuest, reports::installationValiditySql(installationNow()));
    const reports::StateValidity validity = reports::validityByItem(q.MSQuest);
    int row = reports::kStateFirstRow;
    for (items.first(); !items.eof(); items.next()) {
        // A cancel stops before this item's row, so the rows already written stay in the workbook.
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        const qint64 id = items.asInt(QStringLiteral("IdRegEq"));
        // Computed in its own statement before the write call because itemRoutes reopens the same
        // MSEquip; both reads finish before the row is written.
        const bool open = hasOpenProblems(q.MSEquip, id);
        // A writer per row: each row's expired dates get their red copies from
        // the workbook itself, not from those kept for the rows before.
        reports::StateRows(book, validity).write(row, items, id, open, itemRoutes(q.MSEquip, id));
        ++row;
    }
}

// Questions of the item's history at exactly its last inspection moment with SitParaResolv = 1.
// PAR_ID_EQUIP is bound by sql and PAR_DT_VST here.
sqllines::SqlLines openQuestionsSql(qint64 equipId, const QDateTime &lastInspection)
{
    sqllines::SqlLines s =
        sql({QStringLiteral("Select * from Questoes, Historial Where "), QStringLiteral("ApEquipHis = :PAR_ID_EQUIP "),
             QStringLiteral("AND DataHis = :PAR_DT_VST "), QStringLiteral("AND SitParaResolv = 1 "),
             QStringLiteral("AND IdRegQst = ApQuestaoHis ")},
            QStringLiteral("PAR_ID_EQUIP"), equipId);
    s.bind(QStringLiteral("PAR_DT_VST"), lastInspection);
    return s;
}

// One row per listed item, followed by one row per open question beneath it, starting at row 10.
// For example, items A with two questions and B with one fill rows 10 (A), 11–12, 13 (B) and 14.
void fillOpenProblems(xls::Workbook &book, ReportQueries &q, const reports::InstallationNow &installationNow,
                      const LoopHooks &hooks)
{
    db::Query &items = q.MSEquip;
    db::Query &questions = q.MSQuest;
    sqllines::reopen(items, reports::openProblemEquipmentSql(installationNow()));
    int row = 10;
    for (items.first(); !items.eof(); items.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Equip.:") + items.asString(QStringLiteral("DesigEq")));
        reports::writeProblemItemRow(book, row, items);
        ++row;
        sqllines::reopen(
            questions,
            openQuestionsSql(items.asInt(QStringLiteral("IdRegEq")), items.asDateTime(QStringLiteral("DataUltVist"))));
        for (questions.first(); !questions.eof(); questions.next()) {
            // This break leaves only the question loop; the outer loop's own check then stops
            // before the next item.
            if (hooks.cancelled())
                break;
            reports::writeQuestionRow(book, row, questions.asString(QStringLiteral("Questao")));
            ++row;
        }
    }
}

// Three nested levels, form, route and equipment, starting at row 7. writeTreeRow returns the next
// free row, so the number of rows each level takes is decided there. Routes are taken in Pos order
// and equipment in PosER order.
void fillFormsAndRoutes(xls::Workbook &book, ReportQueries &q, const reports::InstallationNow &installationNow,
                        const LoopHooks &hooks)
{
    using reports::TreeLevel;
    db::Query &forms = q.MSVistorias;
    db::Query &routes = q.MSRoteiros;
    db::Query &equipment = q.MSEquip;
    sqllines::reopen(forms, reports::activeFormsSql(installationNow()));
    int row = 7;
    for (forms.first(); !forms.eof(); forms.next()) {
        if (hooks.cancelled())
            break;
        hooks.progress(QStringLiteral("Vistoria:") + forms.asString(QStringLiteral("DesigVst")));
        row = reports::writeTreeRow(book, row, forms, TreeLevel::Form);
        sqllines::reopen(
            routes,
            sql({QStringLiteral("Select * from Roteiro "),
                 QStringLiteral("Where ActivoRt = 1 AND ApIdVistRt = :PAR_ID_VIST "), QStringLiteral("Order By Pos")},
                QStringLiteral("PAR_ID_VIST"), forms.asInt(QStringLiteral("IdRegVst"))));
        for (routes.first(); !routes.eof(); routes.next()) {
            // Progress is posted before the cancel check, so a cancel requested from this progress
            // call stops before this route's row is written; the equipment loop below behaves the
            // same way.
            hooks.progress(QStringLiteral("Roteiro:") + routes.asString(QStringLiteral("DesigRot")));
            if (hooks.cancelled())
                break;
            row = reports::writeTreeRow(book, row, routes, TreeLevel::Route);
            sqllines::reopen(
                equipment,
                sql({QStringLiteral("Select * from EquipRot, Equip "),
                     QStringLiteral("Where ApIdRotER = :PAR_ID_ROTEIRO AND "),
                     QStringLiteral("IdRegEq = ApIdEqER AND ActivoEq = 1 "), QStringLiteral("Order By PosER ")},
                    QStringLiteral("PAR_ID_ROTEIRO"), routes.asInt(QStringLiteral("IdRegRt"))));
            for (equipment.first(); !equipment.eof(); equipment.next()) {
                hooks.progress(QStringLiteral("Equipamento:") + equipment.asString(QStringLiteral("DesigEq")));
                if (hooks.cancelled())
                    break;
                row = reports::writeTreeRow(book, row, equipment, TreeLevel::Equipment);
            }
        }
    }
}

// Copies the definition and replaces only its fill. The lambda holds `queries` by reference, so
// the ReportQueries must outlive every call of the fill. It keeps its own installationNow, which
// is called when the fill runs, not when the definition is built.
reports::ReportDefinition withFill(reports::ReportDefinition report, ReportQueries &queries,
                                   reports::InstallationNow installationNow, Fill fill)
{
    report.fill = [&queries, installationNow = std::move(installationNow),
                   fill](xls::Workbook &book, const LoopHooks &hooks) { fill(book, queries, installationNow, hooks); };
    return report;
}

}   // namespace

reports::ReportDefinition installationState(ReportQueries &queries, const QString &installationLabel,
                                            const QDate &today, reports::InstallationNow installationNow)
{
    return withFill(reports::installationStateListing(queries, installationLabel, today, installationNow), queries,
                    installationNow, fillInstallationState);
}

reports::ReportDefinition openProblems(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                       reports::InstallationNow installationNow)
{
    return withFill(reports::openProblemsListing(queries, installationLabel, today, installationNow), queries,
                    installationNow, fillOpenProblems);
}

reports::ReportDefinition formsAndRoutes(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                         reports::InstallationNow installationNow)
{
    return withFill(reports::formsAndRoutesListing(queries, installationLabel, today, installationNow), queries,
                    installationNow, fillFormsAndRoutes);
}

}   // namespace peritem
