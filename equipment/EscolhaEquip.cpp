/*
 * A dialog that lists equipment so the user can pick one. The constructor sets up a ListWindowKit
 * over MSEquip, wires the buttons and opens the list. Each refresh builds an EquipPickerChoice
 * from the values fixed at construction plus the current filters and order, then reopens MSEquip
 * with equipPickerSql. Selecting stores the current IdRegEq and closes with modal::Yes; cancelling
 * closes with modal::Cancel.
 */
#include "equipment/EscolhaEquip.h"

#include "equipment/logic/EquipPickerSql.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/Modal.h"

#include <QPushButton>

// Customizing the hints down to a title hint gives a title bar without the standard window
// buttons, so the dialog closes only through its own buttons.
TFEscolhaEquip::TFEscolhaEquip(const WindowContext &context, QWidget *parent, qint32 /*pIdEquip*/, qint32 pInstSelec,
                               qint32 pTipoEquip, qint32 pTipoEscolha, qint32 pAux01TpEsc, const QString &pTxtProcesso)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), MSEquip(context.connection),
      m_equipType(pTipoEquip), cIdInstalacaoSel(pInstSelec), cTipoEscolha(pTipoEscolha), cAux01TpEsc(pAux01TpEsc)
{
    setupUi(this);
    LbProc->setText(pTxtProcesso);
    // No wait window around this list.
    m_list = new ListWindowKit(this, MSEquip,
                               {.grid = DBGridEst,
                                .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                                            {QStringLiteral("CodEquip"), QStringLiteral("código")},
                                            {QStringLiteral("Piso"), QStringLiteral("piso"), Qt::AlignCenter},
                                            {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
                                .navigation = {BtPrimeiroRegEquip, BtAnteriorEquip, BtSeguinteEquip, BtUltimoEquip},
                                .refreshButtons = {BtRefrescarEquip, BtFiltroRefrescEquip},
                                .refreshChoosers = {CBOrdenacao, CBAscDesc},
                                .filters = {EdFiltIdRegEq, EdFiltCodEquip, EdFiltDesigEq},
                                .waitWindow = false},
                               [this] { RefrescarEquip(); });

    using W = TFEscolhaEquip;
    connect(BtSeleccionar, &QPushButton::clicked, this, errors::guarded(this, &W::BtSeleccionarClick));
    connect(BtCancelar, &QPushButton::clicked, this, errors::guarded(this, &W::BtCancelarClick));
    // A double click on a row selects it just as the select button does.
    connect(DBGridEst, &QTableView::doubleClicked, this, errors::guarded(this, &W::BtSeleccionarClick));

    // The first open happens inside the constructor, so a database error from it reaches whoever
    // builds the dialog.
    RefrescarEquip();
}

void TFEscolhaEquip::RefrescarEquip()
{
    equipment::EquipPickerChoice choice;
    choice.installationId = cIdInstalacaoSel;
    choice.equipType = m_equipType;
    choice.choiceKind = cTipoEscolha;
    choice.processId = cAux01TpEsc;
    choice.idFilter = EdFiltIdRegEq->text();
    choice.codeFilter = EdFiltCodEquip->text();
    choice.designationFilter = EdFiltDesigEq->text();
    choice.order = CBOrdenacao->currentIndex();
    choice.descending = CBAscDesc->currentIndex() == 1;
    // choice is a local captured by reference, so this works only because rebuild runs the
    // function before RefrescarEquip returns.
    m_list->rebuild([this, &choice] { sqllines::reopen(MSEquip, equipment::equipPickerSql(choice)); });
}

void TFEscolhaEquip::BtSeleccionarClick()
{
    // With no current record nothing is stored and the dialog stays open.
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos selecionados...")))
        return;
    // Stored before done(), so the caller can read it once exec returns modal::Yes.
    cIdEquipEsc = qint32(MSEquip.asInt(QStringLiteral("IdRegEq")));
    done(modal::Yes);
}

void TFEscolhaEquip::BtCancelarClick()
{
    done(modal::Cancel);
}
