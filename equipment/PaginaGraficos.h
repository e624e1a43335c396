#pragma once

// Page 2 of the equipment window ("Gráficos "): the pie of the validity
// records of the window's type that are valid and expired at this moment,
// with the two counts beside it, and the 15-day chart of inspected equipment.
//
// Hosting it in the equipment window (TFExtintores):
//
//   TPaginaGraficos::Contexto ctx;
//   ctx.MSQAux = &MSQAux;                       // the window's auxiliary query
//   ctx.cIdInstalacaoSel = cIdInstalacaoSel;
//   ctx.tipoEquip = <the window's equipment type>;
//   PaginaGraficosConteudo = new TPaginaGraficos(ctx, <page 2 widget>);
//   <page 2 layout>->addWidget(PaginaGraficosConteudo);
//
//   - Page switch (PaginaChanging) to page 2, every time, inside the handler's
//     errors::guard: GraficoValidade(), then GraficoVistorias(). Nothing else
//     redraws them.

#include "app/FifteenDayChart.h"
#include "ui_PaginaGraficos.h"

#include <QWidget>

class QPieSeries;
namespace db {
class Query;
}

class TPaginaGraficos : public QWidget, public Ui::PaginaGraficos {
    Q_OBJECT
public:
    struct Contexto {
        db::Query *MSQAux = nullptr;
        qint32 cIdInstalacaoSel = 0;
        qint32 tipoEquip = 0;   // 1..10
    };

    explicit TPaginaGraficos(const Contexto &contexto, QWidget *parent = nullptr);
    ~TPaginaGraficos() override;

    // Recounts the valid and expired records at this moment and redraws the pie and its two counts.
    void GraficoValidade();
    // Rebuilds the fifteen days, the title and the bars.
    void GraficoVistorias();

    // The pie's two slices: valid (green), then expired (red).
    QPieSeries *serieValidade() const { return cSerieValidade; }

    TGraficoVistorias *Grafico;   // the 15-day chart and its title LbTituloVist

private:
    Contexto c;
    QPieSeries *cSerieValidade;
};
