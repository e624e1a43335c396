#pragma once

#include <QVariant>

namespace db {

// Whether a field's value equals a wanted one, as a locate needs it: numbers
// by value whatever their type, moments to the millisecond, texts exactly.
bool sameValue(const QVariant &a, const QVariant &b);

}   // namespace db
