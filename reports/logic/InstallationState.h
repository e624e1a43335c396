#pragma once

// The installation-state listing ("ListagemDefEquip.xls"): one row per active
// item of the installation with its type, last inspection and identifiers, the
// last-done and expiry dates of its validity processes, expired dates in red
// and the mark "DT", the mark "VST" for open problems of its last inspection,
// and the forms and routes it stands on. The corrections import reads this
// workbook back, so its cells keep their kinds: ids and plan positions and
// record cards as whole numbers, everything else as text.
//
// Three statements whatever the number of items: the items with their
// open-problem marks, then the validity records and the route entries of the
// whole installation at once; each row is then filled from memory.
//
// Without a screen (a test of the import, a benchmark):
//   reports::ReportQueries queries(&connection);
//   reports::writeReport(reports::installationStateListing(queries, "Centro", QDate::currentDate(),
//                                                          [] { return 1; }),
//                        folder + "Relatorios/ListagemDefEquip.xls", "estado.xls");

#include "reports/logic/ReportDefinition.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <array>
#include <utility>
#include <vector>

namespace reports {

// Where a validity process writes its label, last-done date and expiry date.
struct StateProcessColumns {
    qint32 process = 0;
    QString label;
    int labelCol = 0;   // then the last-done date, then the expiry date
};
// Processes 1 to 6, in the order they are looked up.
const std::array<StateProcessColumns, 6> &stateProcessColumns();

inline constexpr int kStateFirstRow = 7;   // the model row is 6
inline constexpr int kStateDtCol = 7;
inline constexpr int kStateVstCol = 8;
inline constexpr int kStateFormsCol = 26;
inline constexpr int kStateRoutesCol = 27;

// Each read once for the whole listing: the installation's active items in
// the listing's order, each marked 1 in `kOpenProblemsMark` when its last
// inspection left open problems (else 0); the installation's validity records;
// the route entries of its active items.
inline const QString kOpenProblemsMark = QStringLiteral("ComProblemas");
sqllines::SqlLines stateItemsSql(qint32 installationId);
sqllines::SqlLines installationValiditySql(qint32 installationId);
sqllines::SqlLines installationRouteEntriesSql(qint32 installationId);

// An item's validity records, by process: the first record of each item and
// process in the order the statement gives them, as a key search finds it.
struct ValidityDates {
    QDateTime lastDone;   // DataValidAnt
    QDateTime expiry;     // DataValidade
};
using StateValidity = QHash<std::pair<qint64, qint32>, ValidityDates>;   // (IdRegEq, process)
StateValidity validityByItem(db::Query &records);

// The route entries' texts: each form id and each route id followed by ";",
// entries ordered by form, then route. Empty when the item is on no route.
struct RouteTexts {
    QString forms;
    QString routes;
};
RouteTexts routeTexts(std::vector<std::pair<qint64, qint64>> formAndRoute);

// Writes the listing's rows. An expired date is painted in the palette's
// nearest red through a copy of its cell's format (the model row and every
// other cell keep theirs); each format's red copy is made once and given to
// every later cell of that format, as the workbook would give it again.
class StateRows {
public:
    StateRows(xls::Workbook &book, const StateValidity &validity) : m_book(book), m_validity(validity) {}

    // The row of item `equipId`, the items statement's current record, at
    // `row`: a copy of the model row with its cells, its processes, "DT" when
    // one of them has expired, "VST" when `openProblems`, and its route texts.
    void write(int row, const db::Query &items, qint64 equipId, bool openProblems, const RouteTexts &routes);

private:
    // Writes the item's processes; true when an expiry date has passed.
    bool writeProcesses(int row, qint64 equipId);
    void paintExpired(int row, int col);

    xls::Workbook &m_book;
    const StateValidity &m_validity;
    QHash<int, int> m_redCopy;   // a format's index -> its red copy's
};

ReportDefinition installationStateListing(ReportQueries &queries, const QString &installationLabel, const QDate &today,
                                          InstallationNow installationNow);

}   // namespace reports
