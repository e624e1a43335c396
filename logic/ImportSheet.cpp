/*
 * Reads one cell of a workbook at a time as trimmed text, raw number, whole number, id or date.
 * The trimmed text is built from the untrimmed text. id checks the cell's kind before reading it.
 * id and date turn an unreadable cell into a CellError whose message quotes the cell's text and
 * gives the column.
 */
#include "logic/ImportSheet.h"

#include "xls/Workbook.h"

#include <cmath>
#include <limits>

namespace importframe {

namespace {

// Day, month and year in digits at characters 1-2, 4-5 and 7-10; the two
// separators may be any character, and whatever follows the tenth is not read.
bool isDateText(const QString &text)
{
    if (text.size() < 10)
        return false;
    // Positions 2 and 5 are skipped: they hold the separators.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

}   // namespace

QString ImportSheet::text(int row, int col) const
{
    return untrimmedText(row, col).trimmed();
}

QString ImportSheet::untrimmedText(int row, int col) const
{
    return QString::fromStdString(m_book.cellText(row, col));
}

std::optional<double> ImportSheet::number(int row, int col) const
{
    const xls::CellValue cell = m_book.cellValue(row, col);
    if (cell.kind != xls::CellValue::Kind::Number)
        return std::nullopt;
    return cell.number;
}

WholeReading ImportSheet::whole(int row, int col) const
{
    const QString t = text(row, col);
    if (t.isEmpty())
        return {};
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (ok)
        return {WholeReading::Whole, value};
    const double number = t.toDouble(&ok);
    return {ok && std::isfinite(number) ? WholeReading::OtherNumber : WholeReading::NoNumber, 0};
}

qint64 ImportSheet::wholeNumber(int row, int col, qint64 fallback) const
{
    const WholeReading reading = whole(row, col);
    return reading.kind == WholeReading::Whole ? reading.value : fallback;
}

qint32 ImportSheet::id(int row, int col) const
{
    const xls::CellValue cell = m_book.cellValue(row, col);
    if (cell.kind == xls::CellValue::Kind::Number) {
        // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
        const double rounded = std::nearbyint(cell.number);
        // NaN fails both comparisons and reaches the error, as does a value outside the 32-bit
        // range.
        if (rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max())
            return qint32(rounded);
    } else if (cell.kind == xls::CellValue::Kind::Text) {
        bool ok = false;
        // A text cell must hold a plain whole number; "7.0" reaches the error.
        const qint32 value = text(row, col).toInt(&ok, 10);
        if (ok)
            return value;
    }
    throw CellError(
        QStringLiteral("o id \"%1\" da coluna %2 não é um número inteiro").arg(text(row, col)).arg(col).toStdString());
}

QDateTime ImportSheet::date(int row, int col) const
{
    const QString t = text(row, col);
    if (!isDateText(t))
        throw CellError(
            QStringLiteral("a data \"%1\" da coluna %2 não está na forma dd.mm.aaaa").arg(t).arg(col).toStdString());
    // The characters are read as day, month and year: "31.02.2024" passes isDateText but gives an
    // invalid QDate.
    const QDate day(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
    if (!day.isValid())
        throw CellError(QStringLiteral("a data \"%1\" da coluna %2 não existe").arg(t).arg(col).toStdString());
    return QDateTime(day, QTime(0, 0, 0, 0));
}

}   // namespace importframe
