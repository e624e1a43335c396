#include "logic/ReportCells.h"

namespace reportcells {

QString dateText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString joinedLines(const QString &text)
{
    QString joined = text;
    joined.remove(QLatin1Char('\r'));
    joined.remove(QLatin1Char('\n'));
    return joined;
}

}   // namespace reportcells
