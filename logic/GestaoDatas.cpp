/*
 * Keeps a calendar date as separately checked year, month and day, steps it one day at a time
 * across month and year ends with Gregorian leap years, and gives the signed difference of two
 * moments in a chosen unit. Every date is made through AlterarData, which checks the month before
 * the day, because the day's limit depends on the month and year.
 */
#include "logic/GestaoDatas.h"

TLocData TLocData::Criar(qint32 pAno, qint32 pMes, qint32 pDia)
{
    TLocData data;
    data.AlterarData(pAno, pMes, pDia);
    return data;
}

void TLocData::AlterarData(qint32 pAno, qint32 pMes, qint32 pDia)
{
    // The day needs no saving because SetDia assigns only after its check passes; only the year
    // and a month already set by SetMes must be put back.
    const qint32 previousYear = FAno;
    const qint32 previousMonth = FMes;
    FAno = pAno;
    try {
        SetMes(pMes);
        SetDia(pDia);   // checked against the new month and year
    } catch (const EDatasInvalidas &) {
        FAno = previousYear;
        FMes = previousMonth;
        throw;
    }
}

void TLocData::SetMes(qint32 pMes)
{
    if (pMes < 1 || pMes > 12)
        throw EDatasInvalidas(QStringLiteral("Mes Inválido..."));
    FMes = pMes;
}

void TLocData::SetDia(qint32 pDia)
{
    if (pDia < 1 || pDia > DiasDoMes())
        throw EDatasInvalidas(QStringLiteral("Dia Inválido..."));
    FDia = pDia;
}

bool TLocData::AnoBissexto() const
{
    // 2024 and 2000 are leap years, 1900 is not.
    return (FAno % 4 == 0 && FAno % 100 != 0) || FAno % 400 == 0;
}

qint32 TLocData::DiasDoMes() const
{
    switch (FMes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return AnoBissexto() ? 29 : 28;
    default: return 0;
    }
}

void TLocData::DiaSeguinte()
{
    if (FDia < DiasDoMes()) {
        ++FDia;
        return;
    }
    // Past the month's last day, the date moves to day 1 of the next month; 31 December moves to 1
    // January of the next year.
    FDia = 1;
    if (FMes >= 12) {
        FMes = 1;
        ++FAno;
    } else {
        ++FMes;
    }
}

void TLocData::DiaAnterior()
{
    if (FDia > 1) {
        --FDia;
        return;
    }
    if (FMes <= 1) {
        FMes = 12;
        --FAno;
    } else {
        --FMes;
    }
    // The day is set after the month changes, so it takes the new month's length: 1 March 2023
    // gives 28 February.
    FDia = DiasDoMes();
}

void TLocData::MaisXDias(qint32 NumeroDeDias)
{
    // One step per day, so the time grows with the count.
    for (qint32 i = 0; i < NumeroDeDias; ++i)
        DiaSeguinte();
}

void TLocData::MenosXDias(qint32 NumeroDeDias)
{
    for (qint32 i = 0; i < NumeroDeDias; ++i)
        DiaAnterior();
}

qint32 DateDiff(quint16 period, const QDateTime &first, const QDateTime &second)
{
    const QDate date1 = first.date();
    const QDate date2 = second.date();
    const QTime time1 = first.time();
    const QTime time2 = second.time();
    // Wide arithmetic, so that a span in seconds wraps only when narrowed.
    const qint64 d = date1.daysTo(date2);
    // The clock parts are differences and may be negative. In hours, 10:50 to 11:10 on the same
    // day gives 1. In minutes, the same span gives 60 - 40 = 20.
    const qint64 hours = time2.hour() - time1.hour();
    const qint64 minutes = time2.minute() - time1.minute();
    const qint64 seconds = time2.second() - time1.second();
    qint64 result = 0;
    switch (period) {
    case kDiffSeconds: result = d * 86400 + hours * 3600 + minutes * 60 + seconds; break;
    case kDiffMinutes: result = d * 1440 + hours * 60 + minutes; break;
    case kDiffHours: result = d * 24 + hours; break;
    case kDiffDays: result = d; break;
    // Integer division truncates toward zero: 13 days gives 1 week, and -10 days gives -1.
    case kDiffWeeks: result = d / 7; break;
    // Compares only years and months: 31 January to 1 February gives 1.
    case kDiffMonths: result = qint64(date2.year() - date1.year()) * 12 + (date2.month() - date1.month()); break;
    case kDiffYears: result = date2.year() - date1.year(); break;
    default: throw EInvalidPeriod(QStringLiteral("Invalid Period Assigned To DateDiff"));
    }
    // Narrowed to 32 bits.
    return static_cast<qint32>(result);
}
