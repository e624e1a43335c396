#include "widgets/QueryListing.h"

#include "db/Query.h"

#include <exception>

namespace listing {

namespace {

// Detaches the list's after-scroll reaction for the walk and gives it back
// however the walk ends.
class QuietWalk {
public:
    QuietWalk(db::Query &list, bool quiet) : m_list(list), m_quiet(quiet)
    {
        if (m_quiet) {
            m_handler = list.afterScroll();
            list.setAfterScroll({});
        }
    }
    ~QuietWalk()
    {
        if (m_quiet)
            m_list.setAfterScroll(m_handler);
    }
    QuietWalk(const QuietWalk &) = delete;
    QuietWalk &operator=(const QuietWalk &) = delete;

private:
    db::Query &m_list;
    bool m_quiet;
    db::Query::Handler m_handler;
};

void writeRecord(exportframe::Run &run, const db::Query &list, const std::vector<Column> &columns, int row)
{
    for (const Column &column : columns) {
        switch (column.as) {
        case Column::As::Number: run.integer(row, column.col, list.value(column.field).toLongLong()); break;
        case Column::As::Text: run.text(row, column.col, list.asString(column.field)); break;
        case Column::As::Date:
            run.date(row, column.col, list.isNull(column.field) ? QDateTime() : list.asDateTime(column.field));
            break;
        }
    }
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
    m.sourceIsEmpty = [listing] { return isEmpty(*listing.list); };
    m.header = [title](exportframe::Run &run) {
        run.text(1, 1, title);
        run.date(3, 1, QDateTime::currentDateTime());
    };
    m.fill = [listing](exportframe::Run &run) { fill(run, listing); };
    m.rowsDeletedAtEnd = {{kModelRow, 1}};
    return m;
}

bool isEmpty(const db::Query &list)
{
    return !list.isActive() || list.isEmpty();
}

void fill(exportframe::Run &run, const QueryListing &listing)
{
    db::Query &list = *listing.list;
    const QVariant current = list.value(listing.keyField);
    std::exception_ptr failure;
    {
        const QuietWalk quiet(list, listing.quietWalk);
        try {
            run.walk({[&list] { list.first(); }, [&list] { return list.eof(); }, [&list] { list.next(); }}, kModelRow,
                     kModelRow, kFirstRecordRow, [&](int row) { writeRecord(run, list, listing.columns, row); });
        } catch (...) {
            failure = std::current_exception();
        }
    }
    list.locate(listing.keyField, current);
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace listing
