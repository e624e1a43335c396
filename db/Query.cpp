/*
 * Implements a scrollable, editable result set over a Connection. SQL lines and named parameters
 * are set first. open() then translates the text for the connection's dialect, binds the
 * parameters by position and loads every row into a RowStore. Cursor moves, reads and edits all go
 * through Impl. A row being appended or edited lives in a buffer until post() writes it through
 * RowWriter and copies it into the store, and any cursor move drops it. Reads turn moment columns
 * into QDateTime and fall back to calculated fields; the after-scroll handler runs after each move
 * that lands on a row.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/MomentText.h"
#include "db/RowStore.h"
#include "db/RowWriter.h"
#include "db/SqlText.h"
#include "db/ValueMatch.h"

#include <QCoreApplication>
#include <QHash>
#include <vector>

namespace db {

namespace {

// Parameter names are kept without a leading colon and in upper case, so ":par_x" and "PAR_X" name
// the same parameter.
QString paramKey(const QString &name)
{
    return (name.startsWith(u':') ? name.mid(1) : name).toUpper();
}

QString tr(const char *text)
{
    return QCoreApplication::translate("db::Query", text);
}

// How a column's stored values become what the callers read.
enum class ColumnKind {
    Plain,    // as the driver gives it
    Moment,   // a date-time column of the schema (or typed so by the driver)
    Unknown   // an expression or alias: text in the stored moment shape is read as a moment
};

}   // namespace

// Holds all of Query's state. self lets calculated fields be called with the owning Query.
struct Query::Impl {
    enum class State { Browse, Insert, Edit };

    const Query *self;
    Connection *connection = nullptr;
    QStringList lines;
    QHash<QString, QVariant> params;

    bool active = false;
    QStringList names;
    QHash<QString, int> exact;   // field name as spelled -> column
    QHash<QString, int> index;   // lower-case field name -> column
    std::vector<ColumnKind> kinds;
    RowStore store;
    int columns = 0;
    int rows = 0;   // store.rowCount(), kept at hand
    // -1 when there is no row; during an insert it equals rows, one past the last stored row.
    int current = -1;
    bool atBof = true;
    bool atEof = true;
    QString table;   // first table of the FROM list

    Handler afterScroll;
    std::vector<std::pair<QString, std::function<QVariant(const Query &)>>> calculated;
    // Row that a calculated field is being computed for: its reads of the
    // other fields must see that row, which a grid asks for without moving.
    mutable int calculatingRow = -1;

    State state = State::Browse;
    std::vector<QVariant> buffer;   // the row being appended or edited
    // Marks the columns that setValue touched; only these are considered for writing.
    std::vector<bool> modified;
    struct Position {
        int row;
        bool bof, eof;
    } beforeAppend{-1, true, true};

    // Throws instead of returning null, so every database step fails with a DbError when no
    // connection was set.
    Connection &conn() const
    {
        if (!connection)
            throw DbError(tr("Consulta sem ligação"), false);
        return *connection;
    }
    const Schema *schema() const { return connection ? connection->schema() : nullptr; }
    const TableDef *tableDef() const
    {
        const Schema *s = schema();
        return s && !table.isEmpty() ? s->table(table) : nullptr;
    }

    void requireActive() const
    {
        if (!active)
            throw DbError(tr("A consulta não está aberta"), true);
    }

    // Tries the exact spelling first, then a case-insensitive match through the lower-case index;
    // -1 when neither knows the name.
    int column(const QString &name) const
    {
        const auto hit = exact.constFind(name);   // the usual case, without lower-casing
        return hit != exact.constEnd() ? *hit : index.value(name.toLower(), -1);
    }
    int requireColumn(const QString &name) const
    {
        const int c = column(name);
        if (c < 0)
            throw DbError(tr("Campo desconhecido: %1").arg(name), true);
        return c;
    }

    // A stored field as the driver gave it.
    QVariant raw(int row, int col) const { return store.value(row, col); }

    // A stored field as callers read it: moments as QDateTime.
    QVariant stored(int row, int col) const
    {
        // Moment columns held as text are parsed by the fixed moment reader; other moment values
        // go through the dialect.
        switch (kinds[size_t(col)]) {
        case ColumnKind::Plain: break;
        case ColumnKind::Moment:
            if (store.isText(row, col))
                return momenttext::parse(store.utf8(row, col));
            return asMoment(store.value(row, col));
        case ColumnKind::Unknown:
            // For an Unknown column only text in exactly the 23-character stored shape becomes a
            // moment; any other text stays text.
            if (store.isText(row, col) && momenttext::looksStored(store.utf8(row, col)))
                return momenttext::parse(store.utf8(row, col));
            break;
        }
        return store.value(row, col);
    }

    // A value of the row being appended or edited, as callers read it.
    QVariant buffered(int col) const
    {
        const QVariant &value = buffer[size_t(col)];
        switch (kinds[size_t(col)]) {
        case ColumnKind::Plain: return value;
        case ColumnKind::Moment: return asMoment(value);
        case ColumnKind::Unknown:
            if (value.metaType().id() == QMetaType::QString && momenttext::looksStored(value.toString()))
                return momenttext::parse(value.toString());
            return value;
        }
        return value;
    }

    QVariant asMoment(const QVariant &value) const
    {
        // A null stays null, but typed as QDateTime.
        if (isNullValue(value))
            return QVariant(QMetaType::fromType<QDateTime>());
        return conn().dialect().readDateTime(value);
    }

    QVariant fieldValue(int row, const QString &name) const
    {
        requireActive();
        const int col = column(name);
        // A real column hides a calculated field of the same name, and among calculated fields the
        // first added wins. An unknown name throws through requireColumn.
        if (col < 0) {
            for (const auto &[calcName, compute] : calculated)
                if (calcName.compare(name, Qt::CaseInsensitive) == 0)
                    return computeFor(row, compute);
            requireColumn(name);
        }
        // In Insert or Edit the current row reads from the buffer, so callers see their own
        // unposted values.
        if (state != State::Browse && row == current)
            return buffered(col);
        // A row out of range, such as -1 on an empty query, gives an invalid QVariant instead of
        // throwing.
        if (row < 0 || row >= rows)
            return {};
        return stored(row, col);
    }

    QVariant computeFor(int row, const std::function<QVariant(const Query &)> &compute) const
    {
        // Restore puts the previous row back on return or exception, so after a calculated field
        // reads another one, the outer row is in force again.
        const int saved = calculatingRow;
        calculatingRow = row;
        struct Restore {
            int &target;
            int value;
            ~Restore() { target = value; }
        } restore{calculatingRow, saved};
        return compute(*self);
    }
    // Inside a calculated field, value(name) reads the row being computed instead of the cursor's
    // row.
    int readRow() const { return calculatingRow >= 0 ? calculatingRow : current; }

    void describe(const Connection::Columns &result)
    {
        columns = int(result.names.size());
        names.clear();
        exact.clear();
        index.clear();
        // Columns start as Unknown. A schema column becomes Moment or Plain by its declared type;
        // a column the schema lacks becomes Moment only when the driver marked it so.
        kinds.assign(size_t(columns), ColumnKind::Unknown);
        const Schema *s = schema();
        for (int c = 0; c < columns; ++c) {
            QString name = result.names[c];
            const ColumnDef *def = s ? s->anyColumn(name) : nullptr;
            if (def) {
                name = def->name;   // the schema's spelling, whatever case the database folded to
                kinds[size_t(c)] = def->type == ColumnType::DateTime ? ColumnKind::Moment : ColumnKind::Plain;
            } else if (result.moments[size_t(c)]) {
                kinds[size_t(c)] = ColumnKind::Moment;
            }
            names << name;
            // A name that a join repeats reads its first column, as the FROM list's first table comes first.
            if (!exact.contains(name))
                exact.insert(name, c);
            if (const QString lower = name.toLower(); !index.contains(lower))
                index.insert(lower, c);
        }
        rows = store.rowCount();
        active = true;
        // After open the cursor is on the first row with bof set; eof is set only when there are
        // no rows.
        current = rows > 0 ? 0 : -1;
        atBof = true;
        atEof = rows == 0;
    }

    // The statement as sent, made again only when the lines change (a list's
    // after-scroll handler reopens the same text at every move).
    struct Statement {
        QString lines;
        Driver driver = Driver::SQLite;
        sqltext::PositionalSql positional;
        QString table;
    } statement;

    void shape(const Connection &c)
    {
        const QString text = lines.join(u'\n');
        // Reused while the joined lines and the driver are unchanged; an empty positional text
        // means nothing has been shaped yet.
        if (text == statement.lines && c.dialect().driver() == statement.driver && !statement.positional.text.isEmpty())
            return;
        // The FROM table is taken from the translated text, not from the lines as written.
        const QString sql = c.dialect().translate(text);
        statement = {text, c.dialect().driver(), sqltext::toPositional(sql), sqltext::firstFromTable(sql)};
    }

    void openQuiet()
    {
        // Closing first means a failure below leaves the query closed with an empty store.
        close();
        Connection &c = conn();
        shape(c);
        const sqltext::PositionalSql &positional = statement.positional;
        QVariantList values;
        // The names toPositional returns serve as keys, so they must match the upper-case form
        // paramKey stores. A missing parameter throws before anything is sent.
        for (const QString &name : positional.names) {
            const auto it = params.constFind(name);
            if (it == params.constEnd())
                throw DbError(tr("Parâmetro sem valor: %1").arg(name), true);
            // A LikePattern goes through the dialect's likeLiteral before it is bound.
            if (it->metaType() == QMetaType::fromType<LikePattern>())
                values << c.dialect().likeLiteral(it->value<LikePattern>().text);
            else
                values << *it;
        }
        const Connection::Columns result = c.fetch(positional.text, values, positional.names, store);
        table = statement.table;
        describe(result);
    }

    void close()
    {
        active = false;
        state = State::Browse;
        buffer.clear();
        modified.clear();
        store.reset(0);
        names.clear();
        exact.clear();
        index.clear();
        kinds.clear();
        columns = rows = 0;
        current = -1;
        atBof = atEof = true;
    }

    void scrolled() const
    {
        // Not called on an empty result.
        if (afterScroll && rows > 0)
            afterScroll();
    }

    void cancel()
    {
        // Only an insert moved the cursor, to one past the last row, so only then is the saved
        // position put back.
        if (state == State::Insert)
            moveTo(beforeAppend.row, beforeAppend.bof, beforeAppend.eof);
        state = State::Browse;
        buffer.clear();
        modified.clear();
    }

    int keyColumn(const TableDef *def) const
    {
        if (!def)
            return -1;
        const QString key = def->keyColumn();
        // Also -1 when the key column is not among the query's columns.
        return key.isEmpty() ? -1 : column(key);
    }

    // The fields to write, with their values: of the first table only, and
    // for an edit only those whose value differs from the one read.
    std::vector<int> changedColumns(const TableDef *def) const
    {
        std::vector<int> changed;
        for (int c = 0; c < columns; ++c) {
            if (!modified[size_t(c)])
                continue;
            const ColumnDef *col = def ? def->column(names[c]) : nullptr;
            if (def && (!col || col->type == ColumnType::Key))
                continue;   // a joined table's column, or the key the database assigns
            // In Edit a field set back to its read value is not written; in Insert every modified
            // field is.
            if (state == State::Edit && sameValue(stored(current, c), buffer[size_t(c)]))
                continue;
            changed.push_back(c);
        }
        return changed;
    }

    void postBuffer()
    {
        Connection &c = conn();
        // table comes from the first FROM table at open, so a query without one cannot post.
        if (table.isEmpty())
            throw DbError(tr("Consulta sem tabela para gravar"), true);
        const TableDef *def = tableDef();
        const std::vector<int> changed = changedColumns(def);
        QStringList columnNames;
        QVariantList values;
        for (const int col : changed) {
            const ColumnDef *written = def ? def->column(names[col]) : nullptr;
            columnNames << (written ? written->name : names[col]);
            values << buffer[size_t(col)];
        }
        const int keyCol = keyColumn(def);
        RowWriter writer(c, table, def);
        if (state == State::Insert) {
            // The key the database returns replaces the buffer's key value, so the stored row
            // carries it. Fields never set are stored as invalid QVariants.
            const QVariant newKey = writer.insert(columnNames, values);
            if (keyCol >= 0)
                buffer[size_t(keyCol)] = newKey;
            store.appendRow();
            // The new row takes index rows, where append had already put the cursor.
            current = rows++;
            for (int col = 0; col < columns; ++col)
                store.setValue(current, col, buffer[size_t(col)]);
        } else {
            // An edit with no real change sends nothing to the database.
            if (!changed.empty())
                writer.update(columnNames, values, keyCol >= 0 ? raw(current, keyCol) : QVariant());
            for (const int col : changed)
                store.setValue(current, col, buffer[size_t(col)]);
        }
        state = State::Browse;
        buffer.clear();
        modified.clear();
        // After a post the cursor stands on a row, so neither bof nor eof holds.
        atBof = atEof = false;
    }

    void moveTo(int row, bool bof, bool eof)
    {
        current = row;
        atBof = bof;
        atEof = eof;
    }

    // Every cursor move starts here: an unposted row is dropped, never written.
    void leaveRow()
    {
        // Every move needs an open query, and an unposted insert or edit is cancelled first.
        requireActive();
        if (state != State::Browse)
            cancel();
    }
};

Query::Query(Connection *connection) : m_impl(std::make_unique<Impl>())
{
    m_impl->self = this;
    m_impl->connection = connection;
}

Query::~Query() = default;

void Query::setConnection(Connection *connection)
{
    m_impl->connection = connection;
}
Connection *Query::connection() const
{
    return m_impl->connection;
}

void Query::clearSql()
{
    m_impl->lines.clear();
}
void Query::addSql(const QString &line)
{
    m_impl->lines << line;
}
const QStringList &Query::sql() const
{
    return m_impl->lines;
}
QString Query::text() const
{
    return m_impl->lines.join(u'\n');
}

void Query::setInt(const QString &name, qint64 value)
{
    m_impl->params.insert(paramKey(name), QVariant(qlonglong(value)));
}
void Query::setText(const QString &name, const QString &value)
{
    // A null QString is stored as an empty, non-null string.
    m_impl->params.insert(paramKey(name), value.isNull() ? QStringLiteral("") : value);
}
void Query::setDateTime(const QString &name, const QDateTime &value)
{
    m_impl->params.insert(paramKey(name), value);
}
void Query::setLike(const QString &name, const QString &pattern)
{
    m_impl->params.insert(paramKey(name), QVariant::fromValue(LikePattern{pattern}));
}
void Query::setParam(const QString &name, const QVariant &value)
{
    m_impl->params.insert(paramKey(name), value);
}
QVariant Query::param(const QString &name) const
{
    return m_impl->params.value(paramKey(name));
}
void Query::clearParams()
{
    m_impl->params.clear();
}

void Query::open()
{
    // openQuiet loads without the handler; open then fires it once, for the first row.
    m_impl->openQuiet();
    m_impl->scrolled();
}

void Query::close()
{
    m_impl->close();
}
bool Query::isActive() const
{
    return m_impl->active;
}

void Query::refresh()
{
    m_impl->leaveRow();
    // The current row's key value and the key's column name are captured before reopening, so the
    // same row can be found again.
    const int keyCol = m_impl->keyColumn(m_impl->tableDef());
    const QString keyName = keyCol >= 0 ? m_impl->names[keyCol] : QString();
    const QVariant key = keyCol >= 0 && m_impl->current >= 0 ? m_impl->raw(m_impl->current, keyCol) : QVariant();
    const int oldRow = m_impl->current;
    m_impl->openQuiet();
    if (m_impl->rows > 0) {
        int row = -1;
        if (!key.isNull()) {
            const int col = m_impl->column(keyName);
            for (int r = 0; r < m_impl->rows && row < 0 && col >= 0; ++r)
                if (sameValue(m_impl->raw(r, col), key))
                    row = r;
        }
        // Without a key or a match, the old position is clamped into the new range. Row 7 of 10,
        // reopened with 5 rows, lands on row 4; no row (-1) lands on row 0.
        if (row < 0)
            row = std::clamp(oldRow, 0, m_impl->rows - 1);
        // bof holds only when landing on the first row; eof is never set here.
        m_impl->moveTo(row, row == 0, false);
    }
    m_impl->scrolled();
}

void Query::first()
{
    m_impl->leaveRow();
    // On an empty query current stays -1 with both bof and eof set.
    m_impl->moveTo(m_impl->rows > 0 ? 0 : -1, true, m_impl->rows == 0);
    m_impl->scrolled();
}

void Query::last()
{
    m_impl->leaveRow();
    // rows - 1 is -1 when the query is empty, and bof is then set as well.
    m_impl->moveTo(m_impl->rows - 1, m_impl->rows == 0, true);
    m_impl->scrolled();
}

void Query::next()
{
    m_impl->leaveRow();
    // At the last row only eof is set: the cursor stays put and afterScroll does not run. prior
    // does the same at the first row.
    if (m_impl->current + 1 >= m_impl->rows) {
        m_impl->atEof = true;
        return;
    }
    m_impl->moveTo(m_impl->current + 1, false, false);
    m_impl->scrolled();
}

void Query::prior()
{
    m_impl->leaveRow();
    if (m_impl->current <= 0) {
        m_impl->atBof = true;
        return;
    }
    m_impl->moveTo(m_impl->current - 1, false, false);
    m_impl->scrolled();
}

void Query::moveTo(int row)
{
    m_impl->leaveRow();
    // An empty query ignores the move, although leaveRow has already dropped any unposted row.
    if (m_impl->rows == 0)
        return;
    // Rows out of range are clamped to the nearest end rather than rejected.
    m_impl->moveTo(std::clamp(row, 0, m_impl->rows - 1), false, false);
    m_impl->scrolled();
}

bool Query::bof() const
{
    return m_impl->atBof;
}
bool Query::eof() const
{
    return m_impl->atEof;
}
bool Query::isEmpty() const
{
    // An insert into an empty query still counts as a row, so hasCurrentRow is true for it.
    return m_impl->rows == 0 && m_impl->state != Impl::State::Insert;
}
bool Query::hasCurrentRow() const
{
    return isActive() && !isEmpty();
}
int Query::recordCount() const
{
    return m_impl->rows;
}
int Query::recNo() const
{
    return m_impl->current;
}

QStringList Query::fieldNames() const
{
    QStringList all = m_impl->names;
    // Calculated fields follow the columns, in the order they were added.
    for (const auto &calc : m_impl->calculated)
        all << calc.first;
    return all;
}

bool Query::hasField(const QString &name) const
{
    if (m_impl->column(name) >= 0)
        return true;
    for (const auto &calc : m_impl->calculated)
        if (calc.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant Query::value(const QString &name) const
{
    return m_impl->fieldValue(m_impl->readRow(), name);
}
QVariant Query::value(int row, const QString &name) const
{
    return m_impl->fieldValue(row, name);
}
QString Query::asString(const QString &name) const
{
    return value(name).toString();
}
qint64 Query::asInt(const QString &name) const
{
    return value(name).toLongLong();
}
double Query::asFloat(const QString &name) const
{
    return value(name).toDouble();
}

QDateTime Query::asDateTime(const QString &name) const
{
    const QVariant v = value(name);
    // A null value gives an invalid QDateTime. Any other value that is not a QDateTime is read as
    // moment text by the fixed parser, and is invalid when it does not fit.
    if (v.isNull())
        return {};
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : momenttext::parse(v.toString());
}

QByteArray Query::asBytes(const QString &name) const
{
    return value(name).toByteArray();
}
bool Query::isNull(const QString &name) const
{
    return value(name).isNull();
}

bool Query::locate(const QString &field, const QVariant &wanted)
{
    m_impl->requireActive();
    const int col = m_impl->requireColumn(field);
    for (int r = 0; r < m_impl->rows; ++r) {
        // Compares converted values, so a QDateTime can be sought in a moment column. An unposted
        // row is dropped only when a match is found; a failed search leaves the cursor and any
        // edit as they were.
        if (sameValue(m_impl->stored(r, col), wanted)) {
            m_impl->leaveRow();
            m_impl->moveTo(r, false, false);
            m_impl->scrolled();
            return true;
        }
    }
    return false;
}

void Query::setAfterScroll(Handler handler)
{
    m_impl->afterScroll = std::move(handler);
}
const Query::Handler &Query::afterScroll() const
{
    return m_impl->afterScroll;
}

void Query::addCalculatedField(const QString &name, std::function<QVariant(const Query &)> compute)
{
    // The name is checked neither against the columns nor against earlier calculated fields, and a
    // column of the same name hides this one.
    m_impl->calculated.emplace_back(name, std::move(compute));
}

void Query::append()
{
    m_impl->leaveRow();
    // The position is saved so cancel can return to it. Every field starts as an invalid QVariant
    // and unmodified.
    m_impl->beforeAppend = {m_impl->current, m_impl->atBof, m_impl->atEof};
    m_impl->buffer.assign(size_t(m_impl->columns), QVariant());
    m_impl->modified.assign(size_t(m_impl->columns), false);
    m_impl->state = Impl::State::Insert;
    m_impl->current = m_impl->rows;   // the new row stands after the last one until it is posted
    m_impl->atBof = m_impl->atEof = false;
}

void Query::edit()
{
    m_impl->requireActive();
    // While inserting or editing, the call keeps the current buffer.
    if (m_impl->state != Impl::State::Browse)
        return;
    if (m_impl->rows == 0)
        throw DbError(tr("Não há registo para alterar"), true);
    m_impl->buffer.resize(size_t(m_impl->columns));
    // The buffer starts from the raw driver values; buffered() converts moments when they are read
    // back.
    for (int col = 0; col < m_impl->columns; ++col)
        m_impl->buffer[size_t(col)] = m_impl->raw(m_impl->current, col);
    m_impl->modified.assign(size_t(m_impl->columns), false);
    m_impl->state = Impl::State::Edit;
}

void Query::setValue(const QString &name, const QVariant &value)
{
    m_impl->requireActive();
    if (m_impl->state == Impl::State::Browse)
        throw DbError(tr("O registo não está em edição"), true);
    const int col = m_impl->requireColumn(name);
    m_impl->buffer[size_t(col)] = value;
    m_impl->modified[size_t(col)] = true;
}

void Query::post()
{
    m_impl->requireActive();
    if (m_impl->state == Impl::State::Browse)
        return;
    // A failed post cancels the row, which drops the buffered values and, for an insert, restores
    // the earlier position; the error is then rethrown, and the caller must set the values again.
    try {
        m_impl->postBuffer();
    } catch (...) {
        m_impl->cancel();
        throw;
    }
}

void Query::cancel()
{
    m_impl->cancel();
}

void Query::deleteCurrent()
{
    m_impl->requireActive();
    // An unposted insert is only discarded; nothing is deleted in the database.
    if (m_impl->state == Impl::State::Insert) {
        m_impl->cancel();
        return;
    }
    // An edit in progress is dropped before the row is deleted.
    m_impl->cancel();
    if (m_impl->rows == 0)
        throw DbError(tr("Não há registo para apagar"), true);
    const TableDef *def = m_impl->tableDef();
    const int keyCol = m_impl->keyColumn(def);
    RowWriter(m_impl->conn(), m_impl->table, def)
        .remove(keyCol >= 0 ? m_impl->raw(m_impl->current, keyCol) : QVariant());
    m_impl->store.removeRow(m_impl->current);
    --m_impl->rows;
    // With 3 rows, deleting row 2 leaves 2 rows with the cursor on row 1 and eof set, while
    // deleting row 0 leaves it on row 0 with eof clear. bof is set only when no rows remain.
    const bool wasLast = m_impl->current >= m_impl->rows;
    m_impl->moveTo(m_impl->rows == 0 ? -1 : std::min(m_impl->current, m_impl->rows - 1), m_impl->rows == 0,
                   m_impl->rows == 0 || wasLast);
    m_impl->scrolled();
}

qint64 Query::bytesHeld() const
{
    return m_impl->store.bytesHeld();
}

}   // namespace db
