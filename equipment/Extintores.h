#pragma once

#include "db/Query.h"
#include "equipment/logic/EquipListQuery.h"
#include "logic/WindowContext.h"
#include "ui_Extintores.h"

#include <QWidget>

class ListWindowKit;
class TFInsAltEquip;
class TPaginaFotos;
class TPaginaGraficos;
class TPaginaProcValidade;

// The equipment window: one class for all ten equipment types, one instance
// per press of an equipment button. Page 0 lists the equipment of the type in
// the installation chosen when the window opened, with filters, order,
// navigation, notes and the newest inspection answers of the current record;
// page 1 hosts the validity processes, pages 2 and 3 the charts and photos.
class TFExtintores : public QWidget, public Ui::Extintores {
    Q_OBJECT
public:
    enum Page { PageList = 0, PageValidity = 1, PageCharts = 2, PagePhotos = 3 };

    // CriarForm: pTipoEquipJanela is the equipment type, 1..10.
    TFExtintores(const WindowContext &context, qint32 pTipoEquipJanela, QWidget *owner = nullptr);
    ~TFExtintores() override;

    qint32 windowEquipType() const { return m_windowEquipType; }

    // Rebuilds the list from the choosers and filters and opens it.
    void RefrescarEquip();
    // The question rows of the answers grid (once, at creation).
    void CarregarQuestoes();
    // The newest answers of the current equipment.
    void MostrarRespostas();
    // Writes the editor's values into a new record (cIdRegActual 0) or the current one.
    void GravarEquip(const TFInsAltEquip &editor);

    // What the list is built from right now.
    equipment::EquipListChoice currentChoice() const;

    qint32 cIdInstalacaoSel = 0;
    qint32 cIdRegActual = 0;

    db::Query MSEquip;                             // the list
    db::Query MSQAux;                              // one-off reads
    db::Query MSPerg;                              // the questions of the answers grid
    db::Query MSHist;                              // the answers of the current equipment
    TPaginaProcValidade *validityPage = nullptr;   // page 1's content
    TPaginaGraficos *chartsPage = nullptr;         // page 2's content
    TPaginaFotos *photosPage = nullptr;            // page 3's content

public slots:
    void BtInserirEquipClick();
    void BtAlterarEquipClick();
    void BtRemoverVistClick();
    // Workbooks (ExtintoresWorkbooks.cpp).
    void BtExpPrinterPntLidosClick();
    void BtListarProcValidClick();
    void BtImprimirQuestoesClick();
    void BtRelatorioFotosObrasClick();
    void BtImportarDadosExcelClick();

private:
    void connectEditing();
    void connectWorkbooks();
    void loadTypeName();
    void loadStates();
    void showValidityPage();
    void MSEquipAfterScroll();
    void showNotes();
    // Run before a page is shown; AllowChange false keeps the current page.
    void PaginaChanging(int FromPage, int ToPage, bool &AllowChange);

    WindowContext m_context;
    qint32 m_windowEquipType = 0;
    ListWindowKit *m_list = nullptr;
};
