#pragma once

// The validity-management window (menu code 2): a read-only list of the validity
// records of the installation's active equipment, one equipment type at a time
// and one process of that type or all of them, with the expiry filter of the
// equipment window's validity page, an order, the days left until expiry,
// navigation and a workbook listing. It writes nothing to the database.

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_GestaoValidadeEq.h"

#include <QWidget>
#include <array>

class ListWindowKit;

class TFGestaoValidadeEq : public QWidget, public Ui::GestaoValidadeEq {
    Q_OBJECT
public:
    static constexpr int kMaxTypes = 50;
    static constexpr int kMaxProcesses = 49;   // after "????"

    // Fills the choosers and opens the list (may throw db::DbError).
    explicit TFGestaoValidadeEq(const WindowContext &context, QWidget *parent = nullptr);
    ~TFGestaoValidadeEq() override;

    void CarregarProcessos();
    void RefrescarValidade();

    db::Query MSQProcValid;                  // the list; calculated field AuxDiasVenc
    db::Query MSQAux;                        // the two choosers' reads
    std::array<qint32, 51> cTpEquipEsc{};    // IdRegTpEq of each item of CBTipoEquip
    std::array<qint32, 51> cIdProcValid{};   // IdRegProc of each item of CBProcesso; [0] = 0 "????"

public slots:
    void CBTipoEquipChange();
    void BtExpPrinterPntLidosClick();

private:
    static QVariant MSQProcValidCalcFields(const db::Query &record);
    void loadTypes();
    qint32 selectedType() const;   // 0 when the installation has no type

    WindowContext m_context;
    qint32 cIdInstalacaoSel;
    ListWindowKit *m_list;
};
