#pragma once

// The validity-management window (menu code 2): a read-only list of the validity
// records of the installation's active equipment, one equipment type at a time
// and one process of that type or all of them, with the expiry filter of the
// equipment window's validity page, an order, the days left until expiry,
// navigation and a workbook listing. It writes nothing to the database.

#include "db/Query.h"
#include "ui_GestaoValidadeEq.h"

#include <QWidget>
#include <array>

class QueryGrid;
namespace db {
class Connection;
}

class TFGestaoValidadeEq : public QWidget, public Ui::GestaoValidadeEq {
    Q_OBJECT
public:
    // What the window takes from the main window when it is created.
    struct Contexto {
        db::Connection *MSLigacaoBD = nullptr;
        qint32 cIdInstalacaoSel = 0;
        QString nomeInstalacao;   // the installation chooser's selected text
        bool cModoGrupo = false;
        QString nomeGrupo;   // StGrupo's text
    };
    static constexpr int MaxTipos = 50;
    static constexpr int MaxProcessos = 49;   // after "????"

    // Fills the choosers and opens the list (may throw db::DbError).
    explicit TFGestaoValidadeEq(const Contexto &contexto, QWidget *parent = nullptr);
    ~TFGestaoValidadeEq() override;

    void CarregarProcessos();
    void RefrescarValidade();

    db::Query MSQProcValid;                  // the list; calculated field AuxDiasVenc
    db::Query MSQAux;                        // the two choosers' reads
    std::array<qint32, 51> cTpEquipEsc{};    // IdRegTpEq of each item of CBTipoEquip
    std::array<qint32, 51> cIdProcValid{};   // IdRegProc of each item of CBProcesso; [0] = 0 "????"

public slots:
    void BtPainelCancelarClick();
    void CBTipoEquipChange();
    void BtRefrescarClick();
    void BtPrimeiroClick();
    void BtAnteriorClick();
    void BtSeguinteClick();
    void BtUltimoClick();
    void BtExpPrinterPntLidosClick();

private:
    static QVariant MSQProcValidCalcFields(const db::Query &record);
    void CarregarTipos();
    qint32 tipoSeleccionado() const;   // 0 when the installation has no type
    std::function<void()> refrescar();

    qint32 cIdInstalacaoSel;
    QueryGrid *grelha;
};
