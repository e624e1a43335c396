#include "db/ValueMatch.h"

#include "db/MomentText.h"

namespace db {

namespace {

bool isNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

}   // namespace

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime) {
        auto moment = [](const QVariant &v) {
            return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : momenttext::parse(v.toString());
        };
        return moment(a) == moment(b);
    }
    if (isNumeric(a) && isNumeric(b)) {
        if (ta == QMetaType::Double || tb == QMetaType::Double || ta == QMetaType::Float || tb == QMetaType::Float)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    if (isNumeric(a) != isNumeric(b)) {
        bool ok = false;
        const QVariant &text = isNumeric(a) ? b : a;
        const QVariant &number = isNumeric(a) ? a : b;
        const double parsed = text.toString().toDouble(&ok);
        return ok && parsed == number.toDouble();
    }
    return a.toString() == b.toString();
}

}   // namespace db
