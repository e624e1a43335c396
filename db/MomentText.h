#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// Moments written as text "yyyy-MM-dd HH:mm:ss.zzz": one format everywhere, so
// that text order is time order. Parsing is hand-written because whole result
// sets go through it.
namespace db::momenttext {

QString format(const QDateTime &moment);

// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" with an
// optional fraction (1 to 9 digits, kept to the millisecond), also with 'T'
// between date and time. Invalid QDateTime when the text is anything else.
QDateTime parse(QStringView text);
QDateTime parse(QByteArrayView text);   // ASCII, as SQLite hands it over

// True when the text has exactly the stored shape "yyyy-MM-dd HH:mm:ss.zzz".
bool looksStored(QStringView text);
bool looksStored(QByteArrayView text);

}   // namespace db::momenttext
