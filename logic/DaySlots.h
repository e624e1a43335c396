#pragma once

// The fifteen days of the inspection charts (equipment, works and reports
// windows): today and the fourteen days before, each with its window in
// queries, its weekday label and the number of items counted on it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace db {
class Query;
}

// One day of a chart.
struct TDiaVistorias {
    QDateTime Data;          // the day at 00:00:00.000
    QDateTime DataF;         // the day at 23:59:59.099, where a day's window in queries ends
    QString DsTxt;           // weekday abbreviation, "Dom" .. "Sab"
    qint64 Vistoriado = 0;   // items counted on the day; wide, so a busy day cannot wrap
};

constexpr int NumeroDiasGrafico = 15;
// Oldest day first; the last one is today.
using TDiasVistorias = std::array<TDiaVistorias, NumeroDiasGrafico>;

// Integer parameters of a count statement, by name.
using ParametrosContagem = std::vector<std::pair<QString, qint64>>;

// "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab" for the weekday of `dia`.
QString diaSemanaTxt(const QDate &dia);

// The fifteen days ending with `hoje`, each earlier one a calendar day back
// through TLocData; every count 0.
TDiasVistorias construirDias(const QDate &hoje);

// `inicio` + oldest day + " e " + today, the days as "dd.mm.yyyy".
QString tituloDias(const QString &inicio, const TDiasVistorias &dias);

// Adds `contagem` to each day whose window holds `momento` (both ends included).
// A moment after 23:59:59.099 of its day falls in no window.
void contarMomento(TDiasVistorias &dias, const QDateTime &momento, qint64 contagem);

// Runs a statement that gives a moment and a count per row ("Select DataUltVist,
// Count(*) ... Group By DataUltVist"), its lines as given: PAR_DT_INI and
// PAR_DT_FIM are bound to the start of the oldest day and the end of today,
// `parametros` to their values; every row is added to its day. The query is
// closed afterwards. Throws db::DbError.
void contarVistorias(db::Query &consulta, const QStringList &linhas, const ParametrosContagem &parametros,
                     TDiasVistorias &dias);
