#pragma once

// Page 1 of the equipment window ("processos com validade "): the validity
// records (EquipProcVal) of the window's equipment type for one chosen process,
// with the expiry filter, four text filters, an order and the days left until
// expiry; it adds an equipment to the process (equipment picker, then dates
// editor) and alters the two dates of a record.
//
// Hosting it in the equipment window (TFExtintores):
//
//   validityPage = new TPaginaProcValidade(context, <type>, <page 1 widget>);
//   <page 1 layout>->addWidget(validityPage);
//
//   - Page switch (PaginaChanging) to page 1: enter() loads the process
//     chooser on the first visit that finds processes and rebuilds the list
//     every time (it reads the database and may throw db::DbError).
//   - Validity listing: the page owns the button BtListarProcValid but not the
//     listing; the window connects it to its own export-frame member over
//     MSQProcValid ("ListagemValidade.xls", days from "AuxDVenc").
//   - The context's access rule enables BtInserirValid and BtAlterarValid; the
//     grid's double click is never restricted. The dates editor shows the
//     context's installation name.
//
// Every component of the page is a public member with its own name
// (CBProVal, CBFiltroProcValid, EdFiltIdRegEqVal, DBGridValid, ...).

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_PaginaProcValidade.h"

#include <QWidget>
#include <array>
#include <memory>

class ListWindowKit;
class TFInsAltDatasVal;

class TPaginaProcValidade : public QWidget, public Ui::PaginaProcValidade {
    Q_OBJECT
public:
    // One entry per item of CBProVal.
    struct TProcValid {
        qint32 IdRegProc = 0;
        quint16 DiasValid = 0;
    };
    static constexpr int kMaxProcesses = 50;

    // equipType: the window's equipment type, 1..10.
    TPaginaProcValidade(const WindowContext &context, qint32 equipType, QWidget *parent = nullptr);
    ~TPaginaProcValidade() override;

    // The page switch's call each time page 1 is entered.
    void enter();

    // Fills CBProVal and cIdProcValid (at most 50 processes, by DesigProc).
    void CarregarProcValidade();
    // Builds and opens MSQProcValid from the chooser, filters and order.
    void RefrescarValidade();
    // Writes one EquipProcVal record from the dates editor, rebuilds the list and
    // stands on the equipment's record.
    void GravarValidade(qint32 pIdEquip, bool pInserir, const QDateTime &pDataValidAnt, const QDateTime &pDataValidade);

    // The selected process, or nullptr when the chooser holds none.
    const TProcValid *selectedProcess() const;

    // Shows MSQProcValid's current record in the grid after the cursor was
    // moved from outside the page (the validity listing's put-back).
    void showCurrentRecord();

    db::Query MSQProcValid;   // the list; calculated field AuxDVenc
    db::Query MSQAux;         // the process chooser's read
    std::array<TProcValid, kMaxProcesses + 1> cIdProcValid{};

public slots:
    void BtInserirValidClick();
    void BtAlterarValidClick();

private:
    static QVariant MSQProcValidCalcFields(const db::Query &record);
    // The dates editor for the selected process, with its suggestion text.
    std::unique_ptr<TFInsAltDatasVal> datesEditor(const TProcValid &process);

    WindowContext m_context;
    qint32 cIdInstalacaoSel;
    qint32 m_equipType;
    ListWindowKit *m_list = nullptr;   // binds DBGridValid and the page's controls to MSQProcValid
};
