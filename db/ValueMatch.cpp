/*
 * Compares field values for a locate by sorting each pair into one case, checked in this order: a
 * null on either side, byte arrays, moments, two numbers, a number against a text, and finally two
 * texts. The first case that applies decides the result. isNullValue and isWholeNumber are also
 * used on their own, and sameValue relies on both.
 */
#include "db/ValueMatch.h"

#include "db/MomentText.h"

namespace db {

namespace {

// A Double or a Float counts as numeric, as does any whole-number type; a text holding digits does
// not.
bool isNumeric(const QVariant &v)
{
    const int type = v.metaType().id();
    return isWholeNumber(v) || type == QMetaType::Double || type == QMetaType::Float;
}

}   // namespace

bool isWholeNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

bool isNullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.metaType().id()) {
    // A variant built from QString() holds a value, so QVariant::isNull alone would not report it
    // as null, yet the drivers bind it as NULL.
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    default: return false;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls match, but a null never matches a non-null value, not even an empty text.
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QByteArray || tb == QMetaType::QByteArray)
        return ta == tb && a.toByteArray() == b.toByteArray();
    // A moment against a text parses the text with momenttext::parse, so a stored date string can
    // match a QDateTime.
    if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime) {
        auto moment = [](const QVariant &v) {
            return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : momenttext::parse(v.toString());
        };
        return moment(a) == moment(b);
    }
    if (isNumeric(a) && isNumeric(b)) {
        // If either side is floating, both compare as doubles; otherwise both compare as 64-bit
        // integers, so an Int 5 matches a LongLong 5.
        if (ta == QMetaType::Double || tb == QMetaType::Double || ta == QMetaType::Float || tb == QMetaType::Float)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    if (isNumeric(a) != isNumeric(b)) {
        bool ok = false;
        const QVariant &text = isNumeric(a) ? b : a;
        const QVariant &number = isNumeric(a) ? a : b;
        // A text such as "5.0" matches an Int 5, because both become the double 5.0; a text that
        // does not parse never matches.
        const double parsed = text.toString().toDouble(&ok);
        return ok && parsed == number.toDouble();
    }
    return a.toString() == b.toString();
}

}   // namespace db
