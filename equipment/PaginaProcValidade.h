#pragma once

// Page 1 of the equipment window ("processos com validade "): the validity
// records (EquipProcVal) of the window's equipment type for one chosen process,
// with the expiry filter, four text filters, an order and the days left until
// expiry; it adds an equipment to the process (equipment picker, then dates
// editor) and alters the two dates of a record.
//
// Hosting it in the equipment window (TFExtintores):
//
//   TPaginaProcValidade::Contexto ctx;
//   ctx.MSLigacaoBD = FMain->MSLigacaoBD;
//   ctx.cIdInstalacaoSel = cIdInstalacaoSel;
//   ctx.tipoEquip = <the window's equipment type>;
//   ctx.inserirAlterarPermitido = !FMain->cModoGrupo || FMain->cUtilizadorGestor;
//   ctx.textoInstalacao = [this] { return LbInstalacao->text(); };
//   PaginaProcValidade = new TPaginaProcValidade(ctx, <page 1 widget>);
//   <page 1 layout>->addWidget(PaginaProcValidade);
//
//   - Page switch (PaginaChanging) to page 1: call PaginaProcValidade->Entrar()
//     inside the handler's errors::guard (it reads the database and may throw
//     db::DbError); it loads the process chooser on the first visit that finds
//     processes and rebuilds the list every time.
//   - Validity listing: the page owns the button BtListarProcValid but not the
//     listing. Connect its clicked() to the window's BtListarProcValidClick, an
//     export-frame member ("ListagemValidade.xls", prefix "LIST_PROCVAL_" +
//     CBProVal's index + "_" + type name + "_"), a listing (app/QueryListing.h)
//     of MSQProcValid whose put-back is mostrarRegistoActual().
//   - The grid's double click is never restricted; the access flag only
//     enables or disables BtInserirValid and BtAlterarValid.
//
// Every component of the page is a public member with its own name
// (CBProVal, CBFiltroProcValid, EdFiltIdRegEqVal, DBGridValid, ...).

#include "db/Query.h"
#include "equipment/QueryGrid.h"
#include "ui_PaginaProcValidade.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class TFInsAltDatasVal;
namespace db {
class Connection;
}

class TPaginaProcValidade : public QWidget, public Ui::PaginaProcValidade {
    Q_OBJECT
public:
    // What the page takes from its window, fixed at the window's creation
    // except the installation caption, read when the dates editor opens.
    struct Contexto {
        db::Connection *MSLigacaoBD = nullptr;
        qint32 cIdInstalacaoSel = 0;
        qint32 tipoEquip = 0;                       // 1..10
        bool inserirAlterarPermitido = true;        // access rule of the window
        std::function<QString()> textoInstalacao;   // caption of the window's LbInstalacao
    };

    // One entry per item of CBProVal.
    struct TProcValid {
        qint32 IdRegProc = 0;
        quint16 DiasValid = 0;
    };
    static constexpr int MaxProcessos = 50;

    explicit TPaginaProcValidade(const Contexto &contexto, QWidget *parent = nullptr);
    ~TPaginaProcValidade() override;

    // The page switch's call each time page 1 is entered.
    void Entrar();

    // Fills CBProVal and cIdProcValid (at most 50 processes, by DesigProc).
    void CarregarProcValidade();
    // Builds and opens MSQProcValid from the chooser, filters and order.
    void RefrescarValidade();
    // Writes one EquipProcVal record from the dates editor, rebuilds the list and
    // stands on the equipment's record.
    void GravarValidade(qint32 pIdEquip, bool pInserir, const QDateTime &pDataValidAnt, const QDateTime &pDataValidade);

    // Shows MSQProcValid's current record in the grid after the cursor was
    // moved from outside the page (the validity listing's walk).
    void mostrarRegistoActual();

    // The selected process, or nullptr when the chooser holds none.
    const TProcValid *processoSeleccionado() const;

    db::Query MSQProcValid;   // the list; calculated field AuxDVenc
    db::Query MSQAux;         // the process chooser's read
    std::array<TProcValid, MaxProcessos + 1> cIdProcValid{};

public slots:
    void BtRefrescarValidClick();
    void EdFiltIdRegEqValClickBtn();
    void EdFiltCodEquipValClickBtn();
    void EdFiltCodFabEquipValClickBtn();
    void EdFiltDesigEqValClickBtn();
    void BtPrimeiroRegValidClick();
    void BtAnteriorValidClick();
    void BtSeguinteValidClick();
    void BtUltimoValidClick();
    void BtInserirValidClick();
    void BtAlterarValidClick();

private:
    static QVariant MSQProcValidCalcFields(const db::Query &record);
    void ligarControlos();
    std::function<void()> refrescar();
    // The dates editor for the selected process, with its suggestion text.
    std::unique_ptr<TFInsAltDatasVal> editorDatas(const TProcValid &processo);

    Contexto c;
    QueryGrid *grelha = nullptr;   // binds DBGridValid to MSQProcValid
};
