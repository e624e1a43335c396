#pragma once

#include <QVariant>

namespace db {

// Whether a field's value equals a wanted one, as a locate needs it: numbers
// by value whatever their type, moments to the millisecond, texts exactly.
bool sameValue(const QVariant &a, const QVariant &b);

// A value the drivers write as NULL: a null variant, or a null QString or
// QByteArray (Qt's drivers bind those as NULL).
bool isNullValue(const QVariant &value);

// An integer of any width.
bool isWholeNumber(const QVariant &value);

}   // namespace db
