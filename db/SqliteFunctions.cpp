/*
 * Replaces SQLite's upper() on one connection with Unicode upper-casing. The sqlite3 handle is
 * taken from the QSQLITE driver under a QSqlDatabase. A one-argument function named "upper" is
 * then registered on it, which overrides the built-in for that connection alone.
 */
#include "db/SqliteFunctions.h"

#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace db {

namespace {

void unicodeUpper(sqlite3_context *context, int, sqlite3_value **args)
{
    sqlite3_value *arg = args[0];
    // NULL gives NULL, as the built-in does.
    if (sqlite3_value_type(arg) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arg));
    const int size = sqlite3_value_bytes(arg);
    bool ascii = true;
    for (int k = 0; k < size && ascii; ++k)
        ascii = static_cast<unsigned char>(text[k]) < 0x80;
    // The buffer is handed to SQLite with sqlite3_free as its destructor, so SQLite owns it from
    // here.
    if (ascii) {   // the common case, without a trip through UTF-16
        auto *out = static_cast<char *>(sqlite3_malloc(size + 1));
        if (!out) {
            sqlite3_result_error_nomem(context);
            return;
        }
        for (int k = 0; k < size; ++k) {
            const char c = text[k];
            out[k] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
        out[size] = '\0';
        sqlite3_result_text(context, out, size, sqlite3_free);
        return;
    }
    const QByteArray upper = QString::fromUtf8(text, size).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since `upper` is destroyed on return.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

}   // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &database)
{
    if (!database.isValid() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // Checking the type name ensures only a sqlite3 handle is cast. Any other driver gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void registerUnicodeUpper(const QSqlDatabase &database)
{
    sqlite3 *connection = sqliteHandle(database);
    if (!connection)
        return;
    // SQLITE_DETERMINISTIC tells SQLite that equal input always gives equal output, which it
    // requires before a function may appear in index expressions.
    sqlite3_create_function_v2(connection, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unicodeUpper,
                               nullptr, nullptr, nullptr);
}

}   // namespace db
