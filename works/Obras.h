#pragma once

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_Obras.h"

#include <QWidget>

class ListWindowKit;
class TGraficoVistorias;
class TPaginaFotos;

// The works window: the works of the installation chosen when the window
// opened, with filters, state and age, order, navigation, remarks and the
// newest inspection answers of the current work (page 0), the 15-day chart of
// inspected works (page 1) and the current work's photographs (page 2). It
// only reads works; the configuration window records them.
class TFObras : public QWidget, public Ui::Obras {
    Q_OBJECT
public:
    enum Page { PageList = 0, PageCharts = 1, PagePhotos = 2 };

    explicit TFObras(const WindowContext &context, QWidget *owner = nullptr);
    ~TFObras() override;

    // Rebuilds the list from the choosers and filters, opens it and shows the
    // answers and remarks of the current work.
    void RefrescarObras();
    // The question rows of the answers grid (once, at creation).
    void CarregarQuestoes();
    // The newest answers of the current work.
    void MostrarRespostas();
    // The 15-day chart of inspected works.
    void GraficoVistorias();

    qint32 cIdInstalacaoSel = 0;

    db::Query MSQObras;                     // the list
    db::Query MSQAux;                       // the chart's count
    db::Query MSPerg;                       // the questions of the answers grid
    db::Query MSHist;                       // the answers of the current work
    TGraficoVistorias *Grafico = nullptr;   // page 1's content
    TPaginaFotos *photosPage = nullptr;     // page 2's content

public slots:
    // Workbooks (ObrasWorkbooks.cpp).
    void BtExpPrinterPntLidosClick();
    void BtImprimirQuestoesClick();
    void BtRelatorioFotosObrasClick();

private:
    void connectWorkbooks();
    void MSQObrasAfterScroll();
    // Run before a page is shown; AllowChange false keeps the current page.
    void PaginaChanging(int FromPage, int ToPage, bool &AllowChange);

    WindowContext m_context;
    ListWindowKit *m_list = nullptr;
};
