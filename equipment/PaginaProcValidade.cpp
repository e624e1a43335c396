#include "equipment/PaginaProcValidade.h"

#include "app/ErrorReport.h"
#include "app/Modal.h"
#include "equipment/Aviso.h"
#include "equipment/ClearButton.h"
#include "equipment/EscolhaEquip.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/ValidityDates.h"
#include "equipment/ValidityPageSql.h"
#include "equipment/WaitWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TPaginaProcValidade::TPaginaProcValidade(const Contexto &contexto, QWidget *parent)
    : QWidget(parent), MSQProcValid(contexto.MSLigacaoBD), MSQAux(contexto.MSLigacaoBD), c(contexto)
{
    setupUi(this);
    MSQProcValid.addSql(QStringLiteral("Select * from EquipProcVal, Equip"));
    MSQProcValid.addCalculatedField(QStringLiteral("AuxDVenc"), &MSQProcValidCalcFields);

    const auto centre = Qt::AlignCenter;
    grelha = new QueryGrid(
        DBGridValid, &MSQProcValid,
        {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
         {QStringLiteral("DataValidade"), QStringLiteral("válido até"), centre, dayText},
         {QStringLiteral("DataValidade"), QStringLiteral("dias p/venc"), centre, validity::daysUntilExpiryNow},
         {QStringLiteral("CodEquip"), QStringLiteral("código")},
         {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
         {QStringLiteral("CodFab"), QStringLiteral("fabr")},
         {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
        this);

    BtInserirValid->setEnabled(c.inserirAlterarPermitido);
    BtAlterarValid->setEnabled(c.inserirAlterarPermitido);
    ligarControlos();
}

TPaginaProcValidade::~TPaginaProcValidade() = default;

void TPaginaProcValidade::ligarControlos()
{
    using P = TPaginaProcValidade;
    const auto click = [this](QPushButton *button, void (P::*handler)()) {
        connect(button, &QPushButton::clicked, this, errors::guarded(this, handler));
    };
    // CBProVal's change handler is attached only once the chooser is filled.
    for (QComboBox *chooser : {CBFiltroProcValid, CBOrdenacaoValid, CBAscDescValid})
        connect(chooser, &QComboBox::currentIndexChanged, this, refrescar());
    click(BtRefrescarValid, &P::BtRefrescarValidClick);
    click(BtFiltroRefrescEquipVal, &P::BtRefrescarValidClick);
    onClearButton(EdFiltIdRegEqVal, [this] { errors::guard(this, [this] { EdFiltIdRegEqValClickBtn(); }); });
    onClearButton(EdFiltCodEquipVal, [this] { errors::guard(this, [this] { EdFiltCodEquipValClickBtn(); }); });
    onClearButton(EdFiltCodFabEquipVal, [this] { errors::guard(this, [this] { EdFiltCodFabEquipValClickBtn(); }); });
    onClearButton(EdFiltDesigEqVal, [this] { errors::guard(this, [this] { EdFiltDesigEqValClickBtn(); }); });
    click(BtPrimeiroRegValid, &P::BtPrimeiroRegValidClick);
    click(BtAnteriorValid, &P::BtAnteriorValidClick);
    click(BtSeguinteValid, &P::BtSeguinteValidClick);
    click(BtUltimoValid, &P::BtUltimoValidClick);
    click(BtInserirValid, &P::BtInserirValidClick);
    click(BtAlterarValid, &P::BtAlterarValidClick);
    // The double click is open to every user, whatever the access rule.
    connect(DBGridValid, &QTableView::doubleClicked, this, errors::guarded(this, &P::BtAlterarValidClick));
}

std::function<void()> TPaginaProcValidade::refrescar()
{
    return [this] { errors::guard(this, [this] { BtRefrescarValidClick(); }); };
}

QVariant TPaginaProcValidade::MSQProcValidCalcFields(const db::Query &record)
{
    return validity::daysUntilExpiryNow(record.value(QStringLiteral("DataValidade")));
}

void TPaginaProcValidade::Entrar()
{
    if (CBProVal->currentIndex() < 0)
        CarregarProcValidade();
    RefrescarValidade();
}

void TPaginaProcValidade::CarregarProcValidade()
{
    MSQAux.close();
    MSQAux.clearSql();
    MSQAux.clearParams();
    MSQAux.addSql(QStringLiteral("Select * from InstProVal, ProcValid Where "));
    MSQAux.addSql(QStringLiteral("ApIdInstPV = :PAR_ID_INST AND "));
    MSQAux.addSql(QStringLiteral("ApTpEqPV = :PAR_TPEQJ AND "));
    MSQAux.addSql(QStringLiteral("IdRegProc = ApTpProcPV "));
    MSQAux.addSql(QStringLiteral("Order By DesigProc"));
    MSQAux.setInt(QStringLiteral("PAR_ID_INST"), c.cIdInstalacaoSel);
    MSQAux.setInt(QStringLiteral("PAR_TPEQJ"), c.tipoEquip);
    MSQAux.open();

    disconnect(CBProVal, nullptr, this, nullptr);
    CBProVal->clear();
    int i = 0;
    for (; i < MSQAux.recordCount() && i < MaxProcessos; ++i) {
        cIdProcValid[size_t(i)] = {qint32(MSQAux.value(i, QStringLiteral("IdRegProc")).toInt()),
                                   quint16(MSQAux.value(i, QStringLiteral("DiasValid")).toInt())};
        CBProVal->addItem(MSQAux.value(i, QStringLiteral("DesigProc")).toString());
    }
    CBProVal->setCurrentIndex(i > 0 ? 0 : -1);
    connect(CBProVal, &QComboBox::currentIndexChanged, this, refrescar());
    MSQAux.close();
}

void TPaginaProcValidade::mostrarRegistoActual()
{
    grelha->showCurrent();
}

const TPaginaProcValidade::TProcValid *TPaginaProcValidade::processoSeleccionado() const
{
    const int item = CBProVal->currentIndex();
    if (item < 0 || item >= MaxProcessos)
        return nullptr;
    return &cIdProcValid[size_t(item)];
}

void TPaginaProcValidade::RefrescarValidade()
{
    const TProcValid *processo = processoSeleccionado();
    MSQProcValid.close();
    if (!processo) {   // no process to bind: an empty list
        grelha->reload();
        return;
    }
    WaitWindow espera;
    validity::ValidityPageChoice escolha;
    escolha.idInstalacao = c.cIdInstalacaoSel;
    escolha.idProcesso = processo->IdRegProc;
    escolha.filtroValidade = CBFiltroProcValid->currentIndex();
    escolha.filtIdRegEq = EdFiltIdRegEqVal->text();
    escolha.filtCodEquip = EdFiltCodEquipVal->text();
    escolha.filtCodFab = EdFiltCodFabEquipVal->text();
    escolha.filtDesigEq = EdFiltDesigEqVal->text();
    escolha.ordenacao = CBOrdenacaoValid->currentIndex();
    escolha.descendente = CBAscDescValid->currentIndex() == 1;
    escolha.agora = QDateTime::currentDateTime();

    MSQProcValid.clearSql();
    MSQProcValid.clearParams();
    validity::addTo(MSQProcValid, validity::validityPageSql(escolha));
    grelha->reloadAround([this] { MSQProcValid.open(); });
}

void TPaginaProcValidade::GravarValidade(qint32 pIdEquip, bool pInserir, const QDateTime &pDataValidAnt,
                                         const QDateTime &pDataValidade)
{
    const TProcValid *processo = processoSeleccionado();
    if (!processo)
        return;
    if (pInserir) {
        MSQProcValid.append();
        MSQProcValid.setValue(QStringLiteral("ApIdInstVal"), c.cIdInstalacaoSel);
        MSQProcValid.setValue(QStringLiteral("ApEqVal"), pIdEquip);
        MSQProcValid.setValue(QStringLiteral("ApProcVal"), processo->IdRegProc);
    } else {
        MSQProcValid.edit();
    }
    MSQProcValid.setValue(QStringLiteral("DataValidAnt"), validity::dayEnd(pDataValidAnt.date()));
    MSQProcValid.setValue(QStringLiteral("DataValidade"), validity::dayEnd(pDataValidade.date()));
    MSQProcValid.post();
    MSQProcValid.refresh();
    RefrescarValidade();
    MSQProcValid.locate(QStringLiteral("IdRegEq"), pIdEquip);
    grelha->showCurrent();
}

void TPaginaProcValidade::BtRefrescarValidClick()
{
    RefrescarValidade();
}

void TPaginaProcValidade::EdFiltIdRegEqValClickBtn()
{
    EdFiltIdRegEqVal->clear();
    RefrescarValidade();
}
void TPaginaProcValidade::EdFiltCodEquipValClickBtn()
{
    EdFiltCodEquipVal->clear();
    RefrescarValidade();
}
void TPaginaProcValidade::EdFiltCodFabEquipValClickBtn()
{
    EdFiltCodFabEquipVal->clear();
    RefrescarValidade();
}
void TPaginaProcValidade::EdFiltDesigEqValClickBtn()
{
    EdFiltDesigEqVal->clear();
    RefrescarValidade();
}

void TPaginaProcValidade::BtPrimeiroRegValidClick()
{
    grelha->move(&db::Query::first);
}
void TPaginaProcValidade::BtAnteriorValidClick()
{
    grelha->move(&db::Query::prior);
}
void TPaginaProcValidade::BtSeguinteValidClick()
{
    grelha->move(&db::Query::next);
}
void TPaginaProcValidade::BtUltimoValidClick()
{
    grelha->move(&db::Query::last);
}

std::unique_ptr<TFInsAltDatasVal> TPaginaProcValidade::editorDatas(const TProcValid &processo)
{
    auto editor = std::make_unique<TFInsAltDatasVal>(window(), c.textoInstalacao ? c.textoInstalacao() : QString(),
                                                     CBProVal->currentText(), processo.DiasValid);
    editor->LbDataSugest->setText(QStringLiteral("* processo válido por %1 dias...").arg(processo.DiasValid));
    return editor;
}

void TPaginaProcValidade::BtInserirValidClick()
{
    const TProcValid *processo = processoSeleccionado();
    if (!processo)
        return;
    TFEscolhaEquip escolha(window(), c.MSLigacaoBD, 0, c.cIdInstalacaoSel, c.tipoEquip, 1, processo->IdRegProc,
                           CBProVal->currentText());
    if (modal::exec(&escolha) != 6)
        return;

    const auto editor = editorDatas(*processo);
    const QDate hoje = QDate::currentDate();
    editor->EdDataValidAnt->setDateTime(validity::dayEnd(hoje));
    editor->EdDataValidade->setDateTime(validity::dayEnd(validity::plusDays(hoje, processo->DiasValid)));
    if (modal::exec(editor.get()) == 6)
        GravarValidade(escolha.cIdEquipEsc, true, editor->EdDataValidAnt->dateTime(),
                       editor->EdDataValidade->dateTime());
}

void TPaginaProcValidade::BtAlterarValidClick()
{
    const TProcValid *processo = processoSeleccionado();
    if (!processo)
        return;
    if (!MSQProcValid.isActive() || MSQProcValid.isEmpty()) {
        JanelaOK(this, QStringLiteral("Não tem registos para alterar..."));
        return;
    }
    const auto editor = editorDatas(*processo);
    editor->EdDataValidAnt->setDateTime(MSQProcValid.asDateTime(QStringLiteral("DataValidAnt")));
    editor->EdDataValidade->setDateTime(MSQProcValid.asDateTime(QStringLiteral("DataValidade")));
    if (modal::exec(editor.get()) == 6)
        GravarValidade(qint32(MSQProcValid.asInt(QStringLiteral("IdRegEq"))), false, editor->EdDataValidAnt->dateTime(),
                       editor->EdDataValidade->dateTime());
}
