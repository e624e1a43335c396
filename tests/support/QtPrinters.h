/*
 * PrintTo overloads that GoogleTest calls to describe these Qt values in failure messages: strings
 * quoted, string lists as braced, comma-separated quoted items, date-times in ISO form with
 * milliseconds, and variants as their type name and text.
 */
#pragma once

// Lets GoogleTest print Qt values readably in failure messages.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype k = 0; k < list.size(); ++k)
        *out << (k ? ", \"" : "\"") << list[k].toStdString() << '"';
    *out << '}';
}

inline void PrintTo(const QDateTime &moment, std::ostream *out)
{
    *out << moment.toString(Qt::ISODateWithMs).toStdString();
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}
