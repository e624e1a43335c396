#pragma once

// The listings of an open list (equipment, validity records, works): the list
// is walked from its first record to its last without querying again, one copy
// of model row 6 per record from row 7, and is put back on the record that was
// current before. An export-frame member hands its list and its columns here.

#include "logic/ReportCells.h"
#include "widgets/ExportFrame.h"

#include <QString>
#include <vector>

namespace db {
class Query;
}

namespace listing {

using Column = reportcells::ListingColumn;

struct QueryListing {
    db::Query *list = nullptr;
    QString keyField;   // the record that was current is found again by it
    std::vector<Column> columns;
    // The list's after-scroll reaction is detached while it is walked (the
    // equipment list would reload answers and notes at every record) and
    // attached again before the list is put back, so that the reaction shows the
    // current record once more.
    bool quietWalk = false;
};

inline constexpr int kModelRow = 6;
inline constexpr int kFirstRecordRow = 7;

// A listing member of the export frame: `title` in (1, 1), today in (3, 1),
// the walk below, model row 6 deleted before saving; the cancel flag is polled
// before each record and an empty list is refused with the frame's message.
exportframe::ExportMember member(QWidget *window, const QString &templateFile, const QString &namePrefix,
                                 exportframe::Moment moment, const QString &title, const QueryListing &listing);

// The fill of a listing member: the walk described above. A cancelled walk
// still puts the list back; so does a walk that fails.
void fill(exportframe::Run &run, const QueryListing &listing);

// True when the list has no record to report (closed, or at its start and end at once).
bool isEmpty(const db::Query &list);

}   // namespace listing
