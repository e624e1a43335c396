#pragma once

// Page 2 of the equipment window ("Gráficos "): the pie of the validity
// records of the window's type that are valid and expired at this moment,
// with the two counts beside it, and the 15-day chart of inspected equipment.
//
// Hosting it in the equipment window (TFExtintores), which lends it its
// auxiliary query:
//
//   chartsPage = new TPaginaGraficos(context, type, &MSQAux, <page 2 widget>);
//   <page 2 layout>->addWidget(chartsPage);
//
//   - Page switch (PaginaChanging) to page 2, every time: GraficoValidade(),
//     then GraficoVistorias(). Nothing else redraws them.

#include "logic/WindowContext.h"
#include "ui_PaginaGraficos.h"
#include "widgets/FifteenDayChart.h"

#include <QWidget>

class QPieSeries;
namespace db {
class Query;
}

class TPaginaGraficos : public QWidget, public Ui::PaginaGraficos {
    Q_OBJECT
public:
    // equipType 1..10; the counts run on MSQAux, which must outlive the page.
    TPaginaGraficos(const WindowContext &context, qint32 equipType, db::Query *MSQAux, QWidget *parent = nullptr);
    ~TPaginaGraficos() override;

    // Recounts the valid and expired records at this moment and redraws the pie and its two counts.
    void GraficoValidade();
    // Rebuilds the fifteen days, the title and the bars.
    void GraficoVistorias();

    // The pie's two slices: valid (green), then expired (red).
    QPieSeries *validitySeries() const { return m_validitySeries; }

    TGraficoVistorias *Grafico;   // the 15-day chart and its title LbTituloVist

private:
    qint32 cIdInstalacaoSel;
    qint32 m_equipType;
    db::Query *MSQAux;
    QPieSeries *m_validitySeries;
};
