/*
 * Exports a query's rows into a spreadsheet through the export frame. member builds an
 * ExportMember whose header writes a title and the current time, and whose fill copies the
 * template's model row for each record and writes the listed fields into it. Before each record
 * the walk checks that the list still holds the keys it started with. Afterwards the list is put
 * back on the record it stood on.
 */
#include "widgets/QueryListing.h"

#include "db/Query.h"

#include <exception>

namespace listing {

namespace {

void writeRecord(exportframe::Run &run, const db::Query &list, int record, const std::vector<Column> &columns, int row)
{
    for (const Column &column : columns) {
        const QVariant value = list.value(record, column.field);
        // Each column is written as the kind it declares: a whole number, text or a date, with a
        // null date written as an empty QDateTime.
        switch (column.as) {
        case Column::As::Number: run.integer(row, column.col, value.toLongLong()); break;
        case Column::As::Text: run.text(row, column.col, value.toString()); break;
        case Column::As::Date: run.date(row, column.col, value.isNull() ? QDateTime() : value.toDateTime()); break;
        }
    }
}

// The keys of the list's rows as the walk starts: a list that no longer holds
// them at the record about to be written has been closed or rebuilt.
std::vector<QVariant> keysOf(const db::Query &list, const QString &keyField)
{
    std::vector<QVariant> keys;
    keys.reserve(size_t(list.recordCount()));
    for (int row = 0; row < list.recordCount(); ++row)
        keys.push_back(list.value(row, keyField));
    return keys;
}

}   // namespace

exportframe::ExportMember member(QWidget *window, const QString &templateFile, const QString &namePrefix,
                                 exportframe::Moment moment, const QString &title, const QueryListing &listing)
{
    exportframe::ExportMember m;
    m.window = window;
    m.templateFile = templateFile;
    m.namePrefix = namePrefix;
    m.moment = moment;
    m.pollsCancel = true;
    // The frame refuses the export while the list stands on no record.
    m.sourceIsEmpty = [listing] { return !listing.list->hasCurrentRow(); };
    m.header = [title](exportframe::Run &run) {
        run.text(1, 1, title);
        run.date(3, 1, QDateTime::currentDateTime());
    };
    m.fill = [listing](exportframe::Run &run) { fill(run, listing); };
    // The template's model row is removed when the run ends.
    m.rowsDeletedAtEnd = {{kModelRow, 1}};
    return m;
}

void fill(exportframe::Run &run, const QueryListing &listing)
{
    db::Query &list = *listing.list;
    // The current record's key, read before the walk, is what locate later returns the list to.
    const QVariant current = list.value(listing.keyField);
    const std::vector<QVariant> keys = keysOf(list, listing.keyField);
    int record = 0;
    // The record index starts at 0 and ends at the number of keys saved. Before a record is
    // written, a closed list, a changed row count or a different key at that index stops the run
    // with kListChanged.
    const exportframe::Records records{
        [&record] { record = 0; }, [&record, &keys] { return size_t(record) >= keys.size(); }, [&record] { ++record; },
        [&] {
            if (!list.isActive() || size_t(list.recordCount()) != keys.size()
                || list.value(record, listing.keyField) != keys[size_t(record)])
                throw exportframe::Stopped(QString::fromUtf8(kListChanged));
        }};
    // The failure is held rather than rethrown at once, so the list is put back before the error
    // leaves fill.
    std::exception_ptr failure;
    try {
        run.walk(records, kModelRow, kModelRow, kFirstRecordRow,
                 [&](int row) { writeRecord(run, list, record, listing.columns, row); });
    } catch (...) {
        failure = std::current_exception();
    }
    // The cursor is put back only while the window stands and the list is open, and putBack, when
    // set, runs after the locate.
    if (!run.windowGone() && list.isActive()) {
        list.locate(listing.keyField, current);
        if (listing.putBack)
            listing.putBack();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace listing
