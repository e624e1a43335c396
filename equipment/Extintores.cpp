#include "equipment/Extintores.h"

#include "app/ErrorReport.h"
#include "app/Globals.h"
#include "app/Main.h"
#include "app/Modal.h"
#include "equipment/ClearButton.h"
#include "equipment/EntryHistory.h"
#include "equipment/EquipAnswers.h"
#include "equipment/EquipRemoval.h"
#include "equipment/InsAltEquip.h"
#include "equipment/PaginaFotos.h"
#include "equipment/PaginaGraficos.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/QueryGrid.h"
#include "equipment/TextFilters.h"
#include "equipment/WaitWindow.h"

#include <QLabel>
#include <QSignalBlocker>

using equipment::EquipListChoice;

namespace {

QString numberOrEmpty(const db::Query &query, const QString &field)
{
    return query.isNull(field) ? QString() : QString::number(query.asInt(field));
}

}   // namespace

TFExtintores::TFExtintores(QWidget *owner, qint32 pTipoEquipJanela)
    : QWidget(owner), MSEquip(FMain->MSLigacaoBD), MSQAux(FMain->MSLigacaoBD), MSPerg(FMain->MSLigacaoBD),
      MSHist(FMain->MSLigacaoBD)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    BtImportarDadosExcel->setVisible(cDadosAplicacao.ModoServico);
    BtRemoverVist->setEnabled(cDadosAplicacao.ModoServico);

    cIdInstalacaoSel = FMain->currentInstallationId();
    cTipoEquipJanela = pTipoEquipJanela;

    // In group mode only administrators insert and alter; a double click on a
    // row still opens the editor.
    const bool inserirAlterar = !FMain->cModoGrupo || FMain->cUtilizadorGestor;
    LbGrupo->setVisible(FMain->cModoGrupo);
    if (FMain->cModoGrupo) {
        LbGrupo->setText(FMain->StGrupo->text());
        BtInserirEquip->setEnabled(inserirAlterar);
        BtAlterarEquip->setEnabled(inserirAlterar);
    }

    TPaginaProcValidade::Contexto validade;
    validade.MSLigacaoBD = FMain->MSLigacaoBD;
    validade.cIdInstalacaoSel = cIdInstalacaoSel;
    validade.tipoEquip = cTipoEquipJanela;
    validade.inserirAlterarPermitido = inserirAlterar;
    validade.textoInstalacao = [this] { return LbInstalacao->text(); };
    PaginaProcValidadeConteudo = new TPaginaProcValidade(validade, PaginaProcValidade);
    LayoutProcValidade->addWidget(PaginaProcValidadeConteudo);

    TPaginaGraficos::Contexto graficos;
    graficos.MSQAux = &MSQAux;
    graficos.cIdInstalacaoSel = cIdInstalacaoSel;
    graficos.tipoEquip = cTipoEquipJanela;
    PaginaGraficosConteudo = new TPaginaGraficos(graficos, AdvSmoothTabPage1);
    LayoutGraficos->addWidget(PaginaGraficosConteudo);

    TPaginaFotos::Contexto fotos;
    fotos.MSLigacaoBD = FMain->MSLigacaoBD;
    fotos.tabela = QStringLiteral("FotosVst");
    fotos.dono = &MSEquip;
    fotos.campoIdDono = QStringLiteral("IdRegEq");
    PaginaFotosConteudo = new TPaginaFotos(fotos, PagFotos);
    LayoutFotos->addWidget(PaginaFotosConteudo);

    LbInstalacao->setText(FMain->currentInstallationName());

    const auto centre = Qt::AlignCenter;
    grelhaEquip = new QueryGrid(DBGridEst, &MSEquip,
                                {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                                 {QStringLiteral("DataUltVist"), QStringLiteral("vistoriado em"), centre, dayText},
                                 {QStringLiteral("CodEquip"), QStringLiteral("código")},
                                 {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                                 {QStringLiteral("IdPosPlanta"), QStringLiteral("p.plt")},
                                 {QStringLiteral("IdFicha"), QStringLiteral("ficha")},
                                 {QStringLiteral("CodFab"), QStringLiteral("fabr")},
                                 {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
                                this);
    SGQuestoes->setTables(equipment::equipmentAnswerTables());
    for (QLineEdit *filtro : filtros())
        entryhistory::attach(filtro);
    ligarControlos();
    ligarLivros();

    carregarTipo();
    carregarEstados();
    CarregarQuestoes();
    RefrescarEquip();
    mostrarPaginaValidade();
}

TFExtintores::~TFExtintores() = default;

void TFExtintores::ligarControlos()
{
    using errors::guarded;
    connect(BtPainelCancelar, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtPainelCancelarClick));
    connect(BtFechar, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtPainelCancelarClick));
    connect(BtRefrescarEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtRefrescarEquipClick));
    connect(BtFiltroRefrescEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtRefrescarEquipClick));
    for (QComboBox *chooser : {CBOrdenacao, CBAscDesc})
        connect(chooser, &QComboBox::currentIndexChanged, this, guarded(this, &TFExtintores::BtRefrescarEquipClick));
    connect(BtPrimeiroRegEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtPrimeiroRegEquipClick));
    connect(BtAnteriorEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtAnteriorEquipClick));
    connect(BtSeguinteEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtSeguinteEquipClick));
    connect(BtUltimoEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtUltimoEquipClick));
    onClearButton(EdFiltIdRegEq, guarded(this, &TFExtintores::EdFiltIdRegEqClickBtn));
    onClearButton(EdFiltCodEquip, guarded(this, &TFExtintores::EdFiltCodEquipClickBtn));
    onClearButton(EdFiltCodFab, guarded(this, &TFExtintores::EdFiltCodFabClickBtn));
    onClearButton(EdFiltDesigEq, guarded(this, &TFExtintores::EdFiltDesigEqClickBtn));
    onClearButton(EdPisoProc, guarded(this, &TFExtintores::EdPisoProcClickBtn));
    onClearButton(EdFicha, guarded(this, &TFExtintores::EdFichaClickBtn));
    connect(BtInserirEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtInserirEquipClick));
    connect(BtAlterarEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtAlterarEquipClick));
    connect(DBGridEst, &QTableView::doubleClicked, this, guarded(this, &TFExtintores::BtAlterarEquipClick));
    connect(BtRemoverVist, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtRemoverVistClick));
    connect(Pagina, &QTabWidget::currentChanged, this, &TFExtintores::paginaMudou);
}

// The type's name is the window's caption and its heading.
void TFExtintores::carregarTipo()
{
    MSQAux.close();
    MSQAux.clearSql();
    MSQAux.clearParams();
    MSQAux.addSql(QStringLiteral("Select * from TpEquip Where "));
    MSQAux.addSql(QStringLiteral("IdRegTpEq = :PAR_TP_EQUIP"));
    MSQAux.setInt(QStringLiteral("PAR_TP_EQUIP"), cTipoEquipJanela);
    MSQAux.open();
    const QString nome = MSQAux.isEmpty() ? QString() : MSQAux.asString(QStringLiteral("NomeTpEq"));
    setWindowTitle(nome);
    LbEquipamento->setText(nome);
    MSQAux.close();
}

// Filling the state chooser triggers no refresh: its handler is attached afterwards.
void TFExtintores::carregarEstados()
{
    disconnect(CBDtVistoriado, nullptr, this, nullptr);
    CBDtVistoriado->clear();
    CBDtVistoriado->addItems(equipment::stateItems(cTipoEquipJanela));
    CBDtVistoriado->setCurrentIndex(0);
    connect(CBDtVistoriado, &QComboBox::currentIndexChanged, this,
            errors::guarded(this, &TFExtintores::CBDtVistoriadoChange));
}

// The validity tab shows only when the installation uses validity processes for the type.
void TFExtintores::mostrarPaginaValidade()
{
    MSQAux.close();
    MSQAux.clearSql();
    MSQAux.clearParams();
    MSQAux.addSql(QStringLiteral("Select Count(*) From InstProVal Where "));
    MSQAux.addSql(QStringLiteral("ApIdInstPV = :PAR_ID_INST AND "));
    MSQAux.addSql(QStringLiteral("ApTpEqPV = :PAR_TPEQJ "));
    MSQAux.setInt(QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel);
    MSQAux.setInt(QStringLiteral("PAR_TPEQJ"), cTipoEquipJanela);
    MSQAux.open();
    const qint64 processos = MSQAux.value(0, MSQAux.fieldNames().constFirst()).toLongLong();
    Pagina->setTabVisible(PageValidity, processos >= 1);
    MSQAux.close();
}

void TFExtintores::CarregarQuestoes()
{
    setQuestionsSql(MSPerg, SGQuestoes->tables());
    MSPerg.clearParams();
    MSPerg.setInt(QStringLiteral("PAR_TPEQJ"), cTipoEquipJanela);
    MSPerg.setInt(QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel);
    MSPerg.open();
    SGQuestoes->loadQuestions(MSPerg);
}

void TFExtintores::MostrarRespostas()
{
    const qint64 equipamento = MSEquip.isEmpty() ? 0 : MSEquip.asInt(QStringLiteral("IdRegEq"));
    SGQuestoes->showAnswers(MSHist, cIdInstalacaoSel, equipamento);
}

EquipListChoice TFExtintores::escolhaActual() const
{
    EquipListChoice escolha;
    escolha.tipoEquip = cTipoEquipJanela;
    escolha.idInstalacao = cIdInstalacaoSel;
    escolha.estado = CBDtVistoriado->currentIndex();
    escolha.filtIdRegEq = EdFiltIdRegEq->text();
    escolha.filtCodEquip = EdFiltCodEquip->text();
    escolha.filtDesigEq = EdFiltDesigEq->text();
    escolha.filtCodFab = EdFiltCodFab->text();
    escolha.ficha = EdFicha->text();
    escolha.piso = EdPisoProc->text();
    escolha.ordenacao = CBOrdenacao->currentIndex();
    escolha.descendente = CBAscDesc->currentIndex() == 1;
    escolha.hoje = QDate::currentDate();
    return escolha;
}

// Reopens the list with the after-scroll handler detached, so that the answers
// are read once, for the record that is current afterwards.
void TFExtintores::abrirLista(const std::function<void()> &open)
{
    MSEquip.setAfterScroll({});
    grelhaEquip->reloadAround(open);
    MostrarRespostas();
    MSEquip.setAfterScroll([this] { MSEquipAfterScroll(); });
    mostrarObs();
}

std::array<QLineEdit *, 6> TFExtintores::filtros() const
{
    return {EdFiltIdRegEq, EdFiltCodEquip, EdFiltDesigEq, EdFiltCodFab, EdPisoProc, EdFicha};
}

void TFExtintores::RefrescarEquip()
{
    WaitWindow espera;
    for (QLineEdit *filtro : filtros())
        entryhistory::remember(filtro);
    SGQuestoes->clearAnswers();
    abrirLista([this] {
        MSEquip.close();
        MSEquip.clearSql();
        MSEquip.clearParams();
        validity::addTo(MSEquip, equipment::equipListSql(escolhaActual()));
        MSEquip.open();
    });
}

void TFExtintores::MSEquipAfterScroll()
{
    // Moves come from the buttons and from the grid itself: report here.
    errors::guard(this, [this] {
        grelhaEquip->showCurrent();
        MostrarRespostas();
        mostrarObs();
    });
}

void TFExtintores::mostrarObs()
{
    EdObs->clear();
    if (!MSEquip.isEmpty())
        EdObs->setPlainText(MSEquip.asString(QStringLiteral("Obs")));
}

void TFExtintores::paginaMudou(int ToPage)
{
    const int FromPage = paginaActual;
    bool AllowChange = true;
    bool done = false;
    errors::guard(this, [&] {
        PaginaChanging(FromPage, ToPage, AllowChange);
        done = true;
    });
    if (done && AllowChange) {
        paginaActual = ToPage;
        return;
    }
    const QSignalBlocker block(Pagina);
    Pagina->setCurrentIndex(FromPage);
}

void TFExtintores::PaginaChanging(int FromPage, int ToPage, bool &AllowChange)
{
    switch (ToPage) {
    case PageValidity: PaginaProcValidadeConteudo->Entrar(); break;
    case PageCharts:
        PaginaGraficosConteudo->GraficoValidade();
        PaginaGraficosConteudo->GraficoVistorias();
        break;
    case PagePhotos:
        if (!MSEquip.isActive() || MSEquip.isEmpty())
            AllowChange = false;
        else
            PaginaFotosConteudo->RefrescarFotos();
        break;
    default: break;
    }
}

// The tab goes with the window.
void TFExtintores::BtPainelCancelarClick()
{
    close();
}

void TFExtintores::BtRefrescarEquipClick()
{
    RefrescarEquip();
}
void TFExtintores::CBDtVistoriadoChange()
{
    RefrescarEquip();
}

void TFExtintores::BtPrimeiroRegEquipClick()
{
    grelhaEquip->move(&db::Query::first);
}
void TFExtintores::BtAnteriorEquipClick()
{
    grelhaEquip->move(&db::Query::prior);
}
void TFExtintores::BtSeguinteEquipClick()
{
    grelhaEquip->move(&db::Query::next);
}
void TFExtintores::BtUltimoEquipClick()
{
    grelhaEquip->move(&db::Query::last);
}

void TFExtintores::EdFiltIdRegEqClickBtn()
{
    EdFiltIdRegEq->clear();
    RefrescarEquip();
}
void TFExtintores::EdFiltCodEquipClickBtn()
{
    EdFiltCodEquip->clear();
    RefrescarEquip();
}
void TFExtintores::EdFiltCodFabClickBtn()
{
    EdFiltCodFab->clear();
    RefrescarEquip();
}
void TFExtintores::EdFiltDesigEqClickBtn()
{
    EdFiltDesigEq->clear();
    RefrescarEquip();
}
void TFExtintores::EdPisoProcClickBtn()
{
    EdPisoProc->clear();
    RefrescarEquip();
}
void TFExtintores::EdFichaClickBtn()
{
    EdFicha->clear();
    RefrescarEquip();
}

void TFExtintores::BtInserirEquipClick()
{
    cIdRegActual = 0;
    TFInsAltEquip editor(FMain, quint16(cTipoEquipJanela));
    editor.EdDataUltVist->setDate(QDate::currentDate());
    if (modal::exec(&editor) == 6)
        GravarEquip(editor);
}

void TFExtintores::BtAlterarEquipClick()
{
    if (!MSEquip.isActive() || MSEquip.isEmpty()) {
        FMain->JanelaOK(QStringLiteral("Não tem registos para alterar..."));
        return;
    }
    cIdRegActual = qint32(MSEquip.asInt(QStringLiteral("IdRegEq")));
    TFInsAltEquip editor(FMain, quint16(cTipoEquipJanela));
    editor.setActivoEq(int(MSEquip.asInt(QStringLiteral("ActivoEq"))));
    editor.EdDataUltVist->setDate(MSEquip.isNull(QStringLiteral("DataUltVist"))
                                      ? TFInsAltEquip::noDay()
                                      : MSEquip.asDateTime(QStringLiteral("DataUltVist")).date());
    editor.EdDesigEq->setText(MSEquip.asString(QStringLiteral("DesigEq")));
    editor.EdCodEquip->setText(MSEquip.asString(QStringLiteral("CodEquip")));
    editor.EdPiso->setText(MSEquip.asString(QStringLiteral("Piso")));
    editor.EdIdPosPlanta->setText(numberOrEmpty(MSEquip, QStringLiteral("IdPosPlanta")));
    editor.EdIdFicha->setText(numberOrEmpty(MSEquip, QStringLiteral("IdFicha")));
    editor.EdCodFab->setText(MSEquip.asString(QStringLiteral("CodFab")));
    editor.EdNivel->setText(numberOrEmpty(MSEquip, QStringLiteral("Nivel")));
    editor.EdObs->setPlainText(MSEquip.asString(QStringLiteral("Obs")));
    if (modal::exec(&editor) == 6)
        GravarEquip(editor);
}

void TFExtintores::GravarEquip(const TFInsAltEquip &editor)
{
    if (cIdRegActual == 0) {
        MSEquip.append();
        MSEquip.setValue(QStringLiteral("ApIdEqTroca"), 0);
        MSEquip.setValue(QStringLiteral("ApIdInstEq"), cIdInstalacaoSel);
        MSEquip.setValue(QStringLiteral("ApTpEq"), cTipoEquipJanela);
    } else {
        MSEquip.edit();
    }
    // A stamp that was never set stays unset unless a day is picked.
    const QDate dia = editor.EdDataUltVist->date();
    MSEquip.setValue(QStringLiteral("ActivoEq"), editor.activoEq());
    MSEquip.setValue(QStringLiteral("DataUltVist"),
                     dia == TFInsAltEquip::noDay() ? QVariant() : QVariant(QDateTime(dia, QTime(0, 0, 0, 0))));
    MSEquip.setValue(QStringLiteral("DesigEq"), editor.EdDesigEq->text());
    MSEquip.setValue(QStringLiteral("CodEquip"), editor.EdCodEquip->text());
    MSEquip.setValue(QStringLiteral("Piso"), editor.EdPiso->text());
    MSEquip.setValue(QStringLiteral("IdPosPlanta"), validity::idFilterValue(editor.EdIdPosPlanta->text()));
    MSEquip.setValue(QStringLiteral("IdFicha"), validity::idFilterValue(editor.EdIdFicha->text()));
    MSEquip.setValue(QStringLiteral("CodFab"), editor.EdCodFab->text());
    MSEquip.setValue(QStringLiteral("Nivel"), validity::idFilterValue(editor.EdNivel->text()));
    MSEquip.setValue(QStringLiteral("Obs"), editor.EdObs->toPlainText());
    MSEquip.post();

    // The last statement again, filters not read anew.
    abrirLista([this] {
        MSEquip.refresh();
        if (cIdRegActual != 0)
            MSEquip.locate(QStringLiteral("IdRegEq"), cIdRegActual);
    });
}

void TFExtintores::BtRemoverVistClick()
{
    if (!MSEquip.isActive() || MSEquip.isEmpty()) {
        FMain->JanelaOK(QStringLiteral("Não tem registos para remover..."));
        return;
    }
    const qint64 id = MSEquip.asInt(QStringLiteral("IdRegEq"));
    const QString pergunta = QStringLiteral("<br><br><br>Atenção vai apagar:<br>* o equipamento com id: ")
        + QString::number(id) + QStringLiteral(" <br>")
        + QStringLiteral("* todo o historial associado a este equipamento<br>")
        + QStringLiteral("<br>Confirma operação ?");
    if (FMain->JanelaSimNao(pergunta) != 6)
        return;
    equipment::removeEquipment(*FMain->MSLigacaoBD, id);
    RefrescarEquip();
}
