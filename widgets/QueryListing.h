#pragma once

// The listings of an open list (equipment, validity records, works): the list's
// rows are read from the first to the last without querying again, one copy of
// model row 6 per record from row 7, and the list is put back on the record that
// was current before. An export-frame member hands its list and its columns here.
//
// The rows are read by their position, without moving the list's cursor, so the
// list's after-scroll reaction (the equipment list reloads answers and notes)
// runs only once, when the list is put back, and the user may move in the list
// meanwhile. A list that closes or is rebuilt with other rows while pending
// messages are processed stops the listing (exportframe::Stopped).

#include "logic/ReportCells.h"
#include "widgets/ExportFrame.h"

#include <QString>
#include <functional>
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
    // Shows the record the list was put back on, for a list without an
    // after-scroll reaction of its own (a grid that follows the cursor). Optional.
    std::function<void()> putBack;
};

inline constexpr int kModelRow = 6;
inline constexpr int kFirstRecordRow = 7;

// A listing member of the export frame: `title` in (1, 1), today in (3, 1),
// the walk below, model row 6 deleted before saving; the cancel flag is polled
// before each record and an empty list is refused with the frame's message.
exportframe::ExportMember member(QWidget *window, const QString &templateFile, const QString &namePrefix,
                                 exportframe::Moment moment, const QString &title, const QueryListing &listing);

// The fill of a listing member: the walk described above. A cancelled, stopped
// or failed walk still puts the list back, while the list is there.
void fill(exportframe::Run &run, const QueryListing &listing);

// Said when the list changed under a listing.
inline const char *const kListChanged = "a lista foi fechada ou refeita entretanto";

}   // namespace listing
