#pragma once

// The 15-day bar chart of inspections: how many items had their last
// inspection on each of the last fifteen days, today last. The equipment,
// works and reports windows each place one and give it their own title,
// count statement and axis texts; the days, their windows, the counting and
// the drawing are this one piece.
//
//   TGraficoVistorias::Definition def;
//   def.initialTitle = "equipamentos vistoriados";
//   def.titulo = "Nº de equipamentos vistoriados entre ";
//   def.countLines = {"Select DataUltVist, Count(*) From Equip Where ", ...,
//                         "AND DataUltVist >= :PAR_DT_INI ", "AND DataUltVist <= :PAR_DT_FIM ",
//                         "Group By DataUltVist"};
//   auto *grafico = new TGraficoVistorias(def, page);
//   ...
//   grafico->GraficoVistorias(MSQAux, {{"PAR_ID_INST", id}, {"PAR_TPEQJ", type}});
//   // the reports window adds the installation's name after the dates:
//   grafico->GraficoVistorias(MSEquip, {{"PAR_ID_INST", id}}, " " + chooserText);

#include "logic/DaySlots.h"

#include <QWidget>

class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QLabel;
class QValueAxis;

class TGraficoVistorias : public QWidget {
    Q_OBJECT
public:
    struct Definition {
        QString initialTitle;                                       // LbTituloVist until the chart is first drawn
        QString title;                                              // the title's text before the two days
        QStringList countLines;                                     // count statement, one fragment per line
        QString panelHeading = QStringLiteral("Gráfico anual -");   // heading inside the chart
        QString xAxisTitle = QStringLiteral("dia da semana");
        QString yAxisTitle = QStringLiteral("vist. realizadas");
    };

    explicit TGraficoVistorias(Definition definition, QWidget *parent = nullptr);
    ~TGraficoVistorias() override;

    // Rebuilds the fifteen days from today's date, writes the title (followed
    // by `titleSuffix`), counts through `query` with `parameters` bound
    // and redraws the bars. A database error propagates after the title was
    // written; the bars then keep what they showed.
    void GraficoVistorias(db::Query &query, const CountParameters &parameters, const QString &titleSuffix = {});

    // The bars' values and their axis labels, oldest day first, as drawn.
    QList<qreal> values() const;
    QStringList labels() const;

    QLabel *LbTituloVist;
    QChartView *Grafico;

private:
    void draw();

    Definition m_definition;
    ChartDays m_days{};
    QBarSet *m_bars;
    QBarCategoryAxis *m_xAxis;
    QValueAxis *m_yAxis;
};
