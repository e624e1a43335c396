#include "equipment/EscolhaEquip.h"

#include "app/ErrorReport.h"
#include "equipment/Aviso.h"
#include "equipment/ClearButton.h"
#include "equipment/EquipPickerSql.h"
#include "equipment/QueryGrid.h"

#include <QComboBox>
#include <QPushButton>

TFEscolhaEquip::TFEscolhaEquip(QWidget *parent, db::Connection *MSLigacaoBD, qint32 /*pIdEquip*/, qint32 pInstSelec,
                               qint32 pTipoEquip, qint32 pTipoEscolha, qint32 pAux01TpEsc, const QString &pTxtProcesso)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), MSEquip(MSLigacaoBD),
      cTipoEquip(pTipoEquip), cIdInstalacaoSel(pInstSelec), cTipoEscolha(pTipoEscolha), cAux01TpEsc(pAux01TpEsc)
{
    setupUi(this);
    LbProc->setText(pTxtProcesso);
    grelha = new QueryGrid(DBGridEst, &MSEquip,
                           {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                            {QStringLiteral("CodEquip"), QStringLiteral("código")},
                            {QStringLiteral("Piso"), QStringLiteral("piso"), Qt::AlignCenter},
                            {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
                           this);

    using W = TFEscolhaEquip;
    const auto click = [this](QPushButton *button, void (W::*handler)()) {
        connect(button, &QPushButton::clicked, this, errors::guarded(this, handler));
    };
    click(BtRefrescarEquip, &W::BtRefrescarEquipClick);
    click(BtFiltroRefrescEquip, &W::BtRefrescarEquipClick);
    click(BtPrimeiroRegEquip, &W::BtPrimeiroRegEquipClick);
    click(BtAnteriorEquip, &W::BtAnteriorEquipClick);
    click(BtSeguinteEquip, &W::BtSeguinteEquipClick);
    click(BtUltimoEquip, &W::BtUltimoEquipClick);
    click(BtSeleccionar, &W::BtSeleccionarClick);
    click(BtCancelar, &W::BtCancelarClick);
    connect(DBGridEst, &QTableView::doubleClicked, this, errors::guarded(this, &W::BtSeleccionarClick));
    for (QComboBox *chooser : {CBOrdenacao, CBAscDesc})
        connect(chooser, &QComboBox::currentIndexChanged, this,
                [this] { errors::guard(this, [this] { BtRefrescarEquipClick(); }); });
    onClearButton(EdFiltIdRegEq, [this] { errors::guard(this, [this] { EdFiltIdRegEqClickBtn(); }); });
    onClearButton(EdFiltCodEquip, [this] { errors::guard(this, [this] { EdFiltCodEquipClickBtn(); }); });
    onClearButton(EdFiltDesigEq, [this] { errors::guard(this, [this] { EdFiltDesigEqClickBtn(); }); });

    RefrescarEquip();
}

void TFEscolhaEquip::RefrescarEquip()
{
    validity::EquipPickerChoice escolha;
    escolha.idInstalacao = cIdInstalacaoSel;
    escolha.tipoEquip = cTipoEquip;
    escolha.tipoEscolha = cTipoEscolha;
    escolha.idProcesso = cAux01TpEsc;
    escolha.filtIdRegEq = EdFiltIdRegEq->text();
    escolha.filtCodEquip = EdFiltCodEquip->text();
    escolha.filtDesigEq = EdFiltDesigEq->text();
    escolha.ordenacao = CBOrdenacao->currentIndex();
    escolha.descendente = CBAscDesc->currentIndex() == 1;

    MSEquip.close();
    MSEquip.clearSql();
    MSEquip.clearParams();
    validity::addTo(MSEquip, validity::equipPickerSql(escolha));
    grelha->reloadAround([this] { MSEquip.open(); });
}

void TFEscolhaEquip::BtRefrescarEquipClick()
{
    RefrescarEquip();
}
void TFEscolhaEquip::EdFiltIdRegEqClickBtn()
{
    EdFiltIdRegEq->clear();
    RefrescarEquip();
}
void TFEscolhaEquip::EdFiltCodEquipClickBtn()
{
    EdFiltCodEquip->clear();
    RefrescarEquip();
}
void TFEscolhaEquip::EdFiltDesigEqClickBtn()
{
    EdFiltDesigEq->clear();
    RefrescarEquip();
}

void TFEscolhaEquip::BtPrimeiroRegEquipClick()
{
    grelha->move(&db::Query::first);
}
void TFEscolhaEquip::BtAnteriorEquipClick()
{
    grelha->move(&db::Query::prior);
}
void TFEscolhaEquip::BtSeguinteEquipClick()
{
    grelha->move(&db::Query::next);
}
void TFEscolhaEquip::BtUltimoEquipClick()
{
    grelha->move(&db::Query::last);
}

void TFEscolhaEquip::BtSeleccionarClick()
{
    if (!MSEquip.isActive() || MSEquip.isEmpty()) {
        JanelaOK(this, QStringLiteral("Não tem registos selecionados..."));
        return;
    }
    cIdEquipEsc = qint32(MSEquip.asInt(QStringLiteral("IdRegEq")));
    done(6);
}

void TFEscolhaEquip::BtCancelarClick()
{
    done(2);
}
