#pragma once

// The 15-day bar chart of inspections: how many items had their last
// inspection on each of the last fifteen days, today last. The equipment,
// works and reports windows each place one and give it their own title,
// count statement and axis texts; the days, their windows, the counting and
// the drawing are this one piece.
//
//   TGraficoVistorias::Definicao def;
//   def.tituloInicial = "equipamentos vistoriados";
//   def.titulo = "Nº de equipamentos vistoriados entre ";
//   def.linhasContagem = {"Select DataUltVist, Count(*) From Equip Where ", ...,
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
    struct Definicao {
        QString tituloInicial;                                      // LbTituloVist until the chart is first drawn
        QString titulo;                                             // the title's text before the two days
        QStringList linhasContagem;                                 // count statement, one fragment per line
        QString tituloPainel = QStringLiteral("Gráfico anual -");   // heading inside the chart
        QString textoEixoX = QStringLiteral("dia da semana");
        QString textoEixoY = QStringLiteral("vist. realizadas");
    };

    explicit TGraficoVistorias(Definicao definicao, QWidget *parent = nullptr);
    ~TGraficoVistorias() override;

    // Rebuilds the fifteen days from today's date, writes the title (followed
    // by `sufixoTitulo`), counts through `consulta` with `parametros` bound
    // and redraws the bars. A database error propagates after the title was
    // written; the bars then keep what they showed.
    void GraficoVistorias(db::Query &consulta, const ParametrosContagem &parametros, const QString &sufixoTitulo = {});

    // The bars' values and their axis labels, oldest day first, as drawn.
    QList<qreal> valores() const;
    QStringList rotulos() const;

    QLabel *LbTituloVist;
    QChartView *Grafico;

private:
    void desenhar();

    Definicao cDefinicao;
    TDiasVistorias cDias{};
    QBarSet *cBarras;
    QBarCategoryAxis *cEixoX;
    QValueAxis *cEixoY;
};
