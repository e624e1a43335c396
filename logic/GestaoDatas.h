#pragma once

// Calendar arithmetic of the windows: a date that is checked and stepped day by
// day, and the difference of two moments in one of seven units.

#include <QDateTime>
#include <QString>
#include <stdexcept>

// Base of the date unit's errors: they carry only their (Portuguese) message,
// which the program's default report of unhandled errors shows.
class DateError : public std::runtime_error {
public:
    explicit DateError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An invalid month or day.
class EDatasInvalidas : public DateError {
public:
    using DateError::DateError;
};

// A DateDiff unit outside 1..7.
class EInvalidPeriod : public DateError {
public:
    using DateError::DateError;
};

// A calendar date held as year, month and day; always valid once made.
class TLocData {
public:
    // Throws EDatasInvalidas ("Mes Inválido..." / "Dia Inválido...").
    static TLocData Criar(qint32 pAno, qint32 pMes, qint32 pDia);

    // Sets the date; on an invalid month or day throws EDatasInvalidas and
    // keeps the previous date.
    void AlterarData(qint32 pAno, qint32 pMes, qint32 pDia);

    qint32 Ano() const { return FAno; }
    qint32 Mes() const { return FMes; }
    qint32 Dia() const { return FDia; }
    void SetMes(qint32 pMes);   // 1..12
    void SetDia(qint32 pDia);   // 1..days of the current month

    void DiaSeguinte();
    void DiaAnterior();
    void MaisXDias(qint32 NumeroDeDias);    // nothing for 0 or less
    void MenosXDias(qint32 NumeroDeDias);   // nothing for 0 or less

private:
    TLocData() = default;
    bool AnoBissexto() const;
    qint32 DiasDoMes() const;

    qint32 FMes = 1;
    qint32 FDia = 1;
    qint32 FAno = 1;
};

// DateDiff periods.
enum : quint16 {
    kDiffSeconds = 1,
    kDiffMinutes = 2,
    kDiffHours = 3,
    kDiffDays = 4,
    kDiffWeeks = 5,
    kDiffMonths = 6,
    kDiffYears = 7
};

// second - first in the unit of `period` (whole days of the dates, then the
// clock parts; milliseconds ignored; months and years compare only those
// parts). Throws EInvalidPeriod for a period outside 1..7.
qint32 DateDiff(quint16 period, const QDateTime &first, const QDateTime &second);
