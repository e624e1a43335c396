#pragma once

#include "db/LikePattern.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

class Connection;

// A query with a client-side cursor over all its rows (the whole result is
// fetched when it opens). Its SQL is a list of lines, values enter only as
// `:PAR_...` parameters bound by name; a name used several times binds every place.
//
// Writing (append/edit, setValue, post) never happens behind the caller's
// back: only post() writes, and nothing else does.
//  - A failed post cancels the row it tried to write: an appended row goes
//    away and an edited row shows again what the database holds, so nothing
//    unsaved stays pending for a later call to write.
//  - A cursor move (first, next, locate, refresh...) or another append while
//    a row is appended or edited cancels that row; it never posts it.
//  - Posting an edit writes only the fields whose value differs from the one
//    read when the row was read, so a change that another station (or another
//    window) saved meanwhile to a field this edit left alone survives. Where
//    both changed the same field, the later post wins: the row is not locked
//    between edit() and post(), and the window's save is what its user asked for.
//  - A post or delete whose row another station removed meanwhile throws
//    RecordGone "O registo já não existe..." and writes nothing.
//  - A text holding a NUL character is refused (DbError naming the field or
//    parameter) before anything reaches the database.
class Query {
public:
    explicit Query(Connection *connection = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setConnection(Connection *connection);
    Connection *connection() const;

    // SQL text, one fixed fragment per line.
    void clearSql();
    void addSql(const QString &line);
    const QStringList &sql() const;
    QString text() const;   // the lines joined by line breaks

    // Parameters, by name without the colon ("PAR_ID_INST" or ":PAR_ID_INST").
    void setInt(const QString &name, qint64 value);
    void setText(const QString &name, const QString &value);
    void setDateTime(const QString &name, const QDateTime &value);
    // A value compared with LIKE: "%" and "_" are its only wildcards, every
    // other character matches itself on every database (see LikePattern.h).
    void setLike(const QString &name, const QString &pattern);
    // Int, text, date-time, bytes, null, or a db::LikePattern (bound as setLike() binds it).
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    void open();   // throws DbError
    void close();
    bool isActive() const;
    void refresh();   // reopens with the same text and parameters, keeps the current key when it can

    // Cursor, as a client dataset's: open and first() set bof, last() sets eof,
    // next() on the last row sets eof and prior() on the first sets bof without
    // moving, any other move clears both; so `for (first(); !eof(); next())`
    // visits every row. Every move that lands on a row (open and refresh
    // included) calls the after-scroll handler, when attached. Moving off an
    // appended or edited row cancels it (only post() writes).
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);   // 0-based
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;         // no rows: bof and eof at once
    bool hasCurrentRow() const;   // open and not empty: the field reads name a row
    int recordCount() const;
    int recNo() const;   // 0-based current row, -1 when empty

    // Fields of the current row, by name, case-insensitive. Moments come back
    // as QDateTime, blobs as QByteArray, on every database.
    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    QVariant value(const QString &name) const;
    QVariant value(int row, const QString &name) const;
    QString asString(const QString &name) const;
    qint64 asInt(const QString &name) const;
    double asFloat(const QString &name) const;
    QDateTime asDateTime(const QString &name) const;
    QByteArray asBytes(const QString &name) const;
    bool isNull(const QString &name) const;

    // Moves to the first row whose field equals `value`; false (cursor unchanged) when none.
    bool locate(const QString &field, const QVariant &value);

    // After-scroll handler: set it to attach, set an empty function to detach.
    using Handler = std::function<void()>;
    void setAfterScroll(Handler handler);
    const Handler &afterScroll() const;

    // Calculated fields, computed from the row's other fields whenever read.
    void addCalculatedField(const QString &name, std::function<QVariant(const Query &)> compute);

    // Writing: only the first table of the FROM list, keyed by its key in the schema.
    void append();   // a new, empty row becomes current
    void edit();     // the current row goes into edit mode
    void setValue(const QString &name, const QVariant &value);
    // Writes the row (a new row's key is read back) and returns to browsing;
    // on failure cancels the row and throws DbError.
    void post();
    void cancel();
    void deleteCurrent();   // deletes the current row in its table

    // Memory the open result holds for its rows, for the benchmarks.
    qint64 bytesHeld() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}   // namespace db
