#include "equipment/GestaoValidadeEq.h"

#include "app/ErrorReport.h"
#include "app/ExportFrame.h"
#include "equipment/QueryGrid.h"
#include "equipment/ValidityDates.h"
#include "equipment/EquipWorkbooks.h"
#include "equipment/ValidityManagementSql.h"
#include "equipment/WaitWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TFGestaoValidadeEq::TFGestaoValidadeEq(const Contexto &contexto, QWidget *parent)
    : QWidget(parent), MSQProcValid(contexto.MSLigacaoBD), MSQAux(contexto.MSLigacaoBD),
      cIdInstalacaoSel(contexto.cIdInstalacaoSel)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    MSQProcValid.addSql(QStringLiteral("Select * from EquipProcVal, ProcValid, Equip, TpEquip"));
    MSQProcValid.addCalculatedField(QStringLiteral("AuxDiasVenc"), &MSQProcValidCalcFields);

    const auto centre = Qt::AlignCenter;
    grelha = new QueryGrid(DBGrPorVist, &MSQProcValid,
                           {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                            {QStringLiteral("DataValidade"), QStringLiteral("validade"), centre, dayText},
                            {QStringLiteral("DataValidade"), QStringLiteral("dias p/venc"),
                             Qt::AlignRight | Qt::AlignVCenter, validity::daysUntilExpiryNow},
                            {QStringLiteral("CodEquip"), QStringLiteral("código")},
                            {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                            {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")},
                            {QStringLiteral("DesigProc"), QStringLiteral("processo")},
                            {QStringLiteral("NomeTpEq"), QStringLiteral("tipo eq."), centre}},
                           this);

    LbGrupo->setVisible(contexto.cModoGrupo);
    if (contexto.cModoGrupo)
        LbGrupo->setText(contexto.nomeGrupo);
    LbInstalacao->setText(contexto.nomeInstalacao);

    using W = TFGestaoValidadeEq;
    const auto click = [this](QPushButton *button, void (W::*handler)()) {
        connect(button, &QPushButton::clicked, this, errors::guarded(this, handler));
    };
    click(BtPainelCancelar, &W::BtPainelCancelarClick);
    click(BtFechar, &W::BtPainelCancelarClick);
    click(BtRefrescar, &W::BtRefrescarClick);
    click(BtPrimeiro, &W::BtPrimeiroClick);
    click(BtAnterior, &W::BtAnteriorClick);
    click(BtSeguinte, &W::BtSeguinteClick);
    click(BtUltimo, &W::BtUltimoClick);
    click(BtExpPrinterPntLidos, &W::BtExpPrinterPntLidosClick);
    for (QComboBox *chooser : {CBFiltroProcValid, CBOrdenacaoValid, CBAscDescValid})
        connect(chooser, &QComboBox::currentIndexChanged, this, refrescar());

    CarregarTipos();
    CarregarProcessos();
    RefrescarValidade();
}

TFGestaoValidadeEq::~TFGestaoValidadeEq() = default;

std::function<void()> TFGestaoValidadeEq::refrescar()
{
    return [this] { errors::guard(this, [this] { BtRefrescarClick(); }); };
}

QVariant TFGestaoValidadeEq::MSQProcValidCalcFields(const db::Query &record)
{
    return validity::daysUntilExpiryNow(record.value(QStringLiteral("DataValidade")));
}

void TFGestaoValidadeEq::CarregarTipos()
{
    MSQAux.close();
    MSQAux.clearSql();
    MSQAux.clearParams();
    MSQAux.addSql(QStringLiteral("Select * from InstTpEq, TpEquip Where "));
    MSQAux.addSql(QStringLiteral(" ApIdInstITE = :PAR_ID_INST"));
    MSQAux.addSql(QStringLiteral(" AND IdRegTpEq = ApTpEqITE"));
    MSQAux.setInt(QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel);
    MSQAux.open();

    disconnect(CBTipoEquip, nullptr, this, nullptr);
    CBTipoEquip->clear();
    for (int i = 0; i < MSQAux.recordCount() && i < MaxTipos; ++i) {
        CBTipoEquip->addItem(MSQAux.value(i, QStringLiteral("NomeTpEq")).toString());
        cTpEquipEsc[size_t(i)] = MSQAux.value(i, QStringLiteral("IdRegTpEq")).toInt();
    }
    CBTipoEquip->setCurrentIndex(CBTipoEquip->count() > 0 ? 0 : -1);
    connect(CBTipoEquip, &QComboBox::currentIndexChanged, this,
            [this] { errors::guard(this, [this] { CBTipoEquipChange(); }); });
    MSQAux.close();
}

qint32 TFGestaoValidadeEq::tipoSeleccionado() const
{
    const int item = CBTipoEquip->currentIndex();
    return item >= 0 && item < MaxTipos ? cTpEquipEsc[size_t(item)] : 0;
}

void TFGestaoValidadeEq::CarregarProcessos()
{
    disconnect(CBProcesso, nullptr, this, nullptr);
    CBProcesso->clear();
    CBProcesso->addItem(QStringLiteral("????"));
    cIdProcValid[0] = 0;

    MSQAux.close();
    MSQAux.clearSql();
    MSQAux.clearParams();
    MSQAux.addSql(QStringLiteral("Select * from InstProVal, ProcValid Where "));
    MSQAux.addSql(QStringLiteral("ApIdInstPV = :PAR_ID_INST AND "));
    MSQAux.addSql(QStringLiteral("ApTpEqPV = :PAR_TP_EQUIP AND "));
    MSQAux.addSql(QStringLiteral("IdRegProc = ApTpProcPV "));
    MSQAux.addSql(QStringLiteral("Order By DesigProc"));
    MSQAux.setInt(QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel);
    MSQAux.setInt(QStringLiteral("PAR_TP_EQUIP"), tipoSeleccionado());
    MSQAux.open();
    for (int row = 0; row < MSQAux.recordCount() && row < MaxProcessos; ++row) {
        cIdProcValid[size_t(row + 1)] = MSQAux.value(row, QStringLiteral("IdRegProc")).toInt();
        CBProcesso->addItem(MSQAux.value(row, QStringLiteral("DesigProc")).toString());
    }
    MSQAux.close();

    CBProcesso->setCurrentIndex(0);
    connect(CBProcesso, &QComboBox::currentIndexChanged, this, refrescar());
}

void TFGestaoValidadeEq::RefrescarValidade()
{
    WaitWindow espera;
    validity::ValidityManagementChoice escolha;
    escolha.idInstalacao = cIdInstalacaoSel;
    escolha.tipoEquip = tipoSeleccionado();
    const int processo = CBProcesso->currentIndex();
    escolha.idProcesso = processo > 0 ? cIdProcValid[size_t(processo)] : 0;
    escolha.filtroValidade = CBFiltroProcValid->currentIndex();
    escolha.ordenacao = CBOrdenacaoValid->currentIndex();
    escolha.descendente = CBAscDescValid->currentIndex() == 1;
    escolha.agora = QDateTime::currentDateTime();

    MSQProcValid.close();
    MSQProcValid.clearSql();
    MSQProcValid.clearParams();
    validity::addTo(MSQProcValid, validity::validityManagementSql(escolha));
    grelha->reloadAround([this] { MSQProcValid.open(); });
}

void TFGestaoValidadeEq::BtPainelCancelarClick()
{
    close();
}

void TFGestaoValidadeEq::CBTipoEquipChange()
{
    CarregarProcessos();
    RefrescarValidade();
}

void TFGestaoValidadeEq::BtRefrescarClick()
{
    RefrescarValidade();
}

void TFGestaoValidadeEq::BtPrimeiroClick()
{
    grelha->move(&db::Query::first);
}
void TFGestaoValidadeEq::BtAnteriorClick()
{
    grelha->move(&db::Query::prior);
}
void TFGestaoValidadeEq::BtSeguinteClick()
{
    grelha->move(&db::Query::next);
}
void TFGestaoValidadeEq::BtUltimoClick()
{
    grelha->move(&db::Query::last);
}

void TFGestaoValidadeEq::BtExpPrinterPntLidosClick()
{
    listing::QueryListing lista;
    lista.list = &MSQProcValid;
    lista.keyField = QStringLiteral("IdRegEq");
    lista.columns = equipment::validityListingColumns(QStringLiteral("AuxDiasVenc"), true);
    lista.putBack = [this] { grelha->showCurrent(); };
    // The type's position in the chooser, not its id.
    exportframe::run(listing::member(
        this, QStringLiteral("ListagemValTdsEquip.xls"), QStringLiteral("LIST_PROCVAL_%1_").arg(CBTipoEquip->currentIndex()),
        exportframe::Moment::Compact,
        LbInstalacao->text() + QStringLiteral(" - PROCESSOS/VALIDADE - ") + CBTipoEquip->currentText(), lista));
}
