/*
 * A window for one equipment type in one installation. It shows an equipment list with filters, a
 * validity page, a charts page and a photos page, and below the list the answers and notes of the
 * current record. MSEquip holds the list and is shared with the photos page; MSQAux serves the
 * window's lookups and the charts page; MSPerg and MSHist load the questions and the answers. Each
 * scroll of the list refreshes the answers and notes. Insert and alter open a TFInsAltEquip
 * editor, whose fields GravarEquip writes back through the list kit.
 */
#include "equipment/Extintores.h"

#include "equipment/InsAltEquip.h"
#include "equipment/PaginaGraficos.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/logic/EquipAnswers.h"
#include "equipment/logic/EquipLookups.h"
#include "equipment/logic/EquipRemoval.h"
#include "logic/TextFilters.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/PageChange.h"
#include "widgets/PaginaFotos.h"
#include "widgets/TextLimit.h"
#include "widgets/WindowHeader.h"

#include <QLabel>

using equipment::EquipListChoice;

namespace {

// A null field gives an empty text rather than "0", so the editor shows the box blank.
QString numberOrEmpty(const db::Query &query, const QString &field)
{
    return query.isNull(field) ? QString() : QString::number(query.asInt(field));
}

}   // namespace

TFExtintores::TFExtintores(const WindowContext &context, qint32 pTipoEquipJanela, QWidget *owner)
    : QWidget(owner), cIdInstalacaoSel(context.installation.id), MSEquip(context.connection),
      MSQAux(context.connection), MSPerg(context.connection), MSHist(context.connection), m_context(context),
      m_windowEquipType(pTipoEquipJanela)
{
    setupUi(this);
    // The window deletes itself once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    // Excel import and equipment removal are offered only in service mode.
    BtImportarDadosExcel->setVisible(context.serviceMode);
    BtRemoverVist->setEnabled(context.serviceMode);
    // In group mode only administrators insert and alter; a double click on a
    // row still opens the editor.
    if (context.groupMode) {
        // Outside group mode these two buttons keep the state the form gives them.
        BtInserirEquip->setEnabled(context.mayInsertAndAlter());
        BtAlterarEquip->setEnabled(context.mayInsertAndAlter());
    }
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});

    validityPage = new TPaginaProcValidade(context, m_windowEquipType, PaginaProcValidade);
    LayoutProcValidade->addWidget(validityPage);
    // The charts page shares MSQAux with this window's own lookups.
    chartsPage = new TPaginaGraficos(context, m_windowEquipType, &MSQAux, AdvSmoothTabPage1);
    LayoutGraficos->addWidget(chartsPage);
    // The photos page follows MSEquip's current record through its IdRegEq field.
    photosPage = new TPaginaFotos(context, {QStringLiteral("FotosVst"), &MSEquip, QStringLiteral("IdRegEq")}, PagFotos);
    LayoutFotos->addWidget(photosPage);

    const auto centre = Qt::AlignCenter;
    m_list = new ListWindowKit(
        this, MSEquip,
        {.grid = DBGridEst,
         .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                     {QStringLiteral("DataUltVist"), QStringLiteral("vistoriado em"), centre, dayText},
                     {QStringLiteral("CodEquip"), QStringLiteral("código")},
                     {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                     {QStringLiteral("IdPosPlanta"), QStringLiteral("p.plt")},
                     {QStringLiteral("IdFicha"), QStringLiteral("ficha")},
                     {QStringLiteral("CodFab"), QStringLiteral("fabr")},
                     {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
         .navigation = {BtPrimeiroRegEquip, BtAnteriorEquip, BtSeguinteEquip, BtUltimoEquip},
         .refreshButtons = {BtRefrescarEquip, BtFiltroRefrescEquip},
         .refreshChoosers = {CBDtVistoriado, CBOrdenacao, CBAscDesc},
         .filters = {EdFiltIdRegEq, EdFiltCodEquip, EdFiltDesigEq, EdFiltCodFab, EdPisoProc, EdFicha},
         .filterHistory = true},
        [this] { RefrescarEquip(); });
    // Every move to another row reloads the answers and the notes for the new current record.
    m_list->setAfterScroll([this] { MSEquipAfterScroll(); });
    SGQuestoes->setTables(equipment::equipmentAnswerTables());
    // The guard calls PaginaChanging before a tab changes, and that call may refuse the change.
    new PageChangeGuard(Pagina, this, [this](int FromPage, int ToPage, bool &AllowChange) {
        PaginaChanging(FromPage, ToPage, AllowChange);
    });
    connectEditing();
    connectWorkbooks();

    // The state chooser is filled before the first refresh, because currentChoice reads its index.
    loadTypeName();
    loadStates();
    CarregarQuestoes();
    RefrescarEquip();
    showValidityPage();
}

TFExtintores::~TFExtintores() = default;

void TFExtintores::connectEditing()
{
    using errors::guarded;
    connect(BtInserirEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtInserirEquipClick));
    connect(BtAlterarEquip, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtAlterarEquipClick));
    connect(DBGridEst, &QTableView::doubleClicked, this, guarded(this, &TFExtintores::BtAlterarEquipClick));
    connect(BtRemoverVist, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtRemoverVistClick));
}

// The type's name is the window's caption and its heading.
void TFExtintores::loadTypeName()
{
    const QString name =
        sqllines::lookup(MSQAux, equipment::typeNameSql(m_windowEquipType), QStringLiteral("NomeTpEq")).toString();
    setWindowTitle(name);
    LbEquipamento->setText(name);
}

// Filling the state chooser triggers no refresh.
void TFExtintores::loadStates()
{
    fillChooser(CBDtVistoriado, equipment::stateItems(m_windowEquipType));
}

// The validity tab shows only when the installation uses validity processes for the type.
void TFExtintores::showValidityPage()
{
    const qint64 processes =
        sqllines::lookup(MSQAux, equipment::processCountSql(cIdInstalacaoSel, m_windowEquipType)).toLongLong();
    // The tab is shown when the count is at least 1 and hidden otherwise.
    Pagina->setTabVisible(PageValidity, processes >= 1);
}

void TFExtintores::CarregarQuestoes()
{
    // Only the questions of this window's type are loaded, selected through PAR_TPEQJ.
    SGQuestoes->loadQuestions(MSPerg, cIdInstalacaoSel, {{QStringLiteral("PAR_TPEQJ"), m_windowEquipType}});
}

void TFExtintores::MostrarRespostas()
{
    // With an empty list the answers are shown for id 0.
    const qint64 equipmentId = MSEquip.isEmpty() ? 0 : MSEquip.asInt(QStringLiteral("IdRegEq"));
    SGQuestoes->showAnswers(MSHist, cIdInstalacaoSel, equipmentId);
}

EquipListChoice TFExtintores::currentChoice() const
{
    EquipListChoice choice;
    choice.equipType = m_windowEquipType;
    choice.installationId = cIdInstalacaoSel;
    choice.state = CBDtVistoriado->currentIndex();
    choice.idFilter = EdFiltIdRegEq->text();
    choice.codeFilter = EdFiltCodEquip->text();
    choice.designationFilter = EdFiltDesigEq->text();
    choice.makerCodeFilter = EdFiltCodFab->text();
    choice.cardFilter = EdFicha->text();
    choice.floorFilter = EdPisoProc->text();
    choice.order = CBOrdenacao->currentIndex();
    choice.descending = CBAscDesc->currentIndex() == 1;
    // Age states count back from the date taken at each refresh, not from the date the window
    // opened.
    choice.today = QDate::currentDate();
    return choice;
}

void TFExtintores::RefrescarEquip()
{
    m_list->rebuild([this] {
        // The answers are cleared first, so none from the previous record stay on screen while the
        // list is rebuilt.
        SGQuestoes->clearAnswers();
        sqllines::reopen(MSEquip, equipment::equipListSql(currentChoice()));
    });
}

void TFExtintores::MSEquipAfterScroll()
{
    MostrarRespostas();
    showNotes();
}

void TFExtintores::showNotes()
{
    // Cleared first, so an empty list leaves no notes from an earlier record.
    EdObs->clear();
    if (!MSEquip.isEmpty())
        EdObs->setPlainText(MSEquip.asString(QStringLiteral("Obs")));
}

void TFExtintores::PaginaChanging(int FromPage, int ToPage, bool &AllowChange)
{
    Q_UNUSED(FromPage);
    switch (ToPage) {
    // The validity page reloads every time it is entered, and the charts tab redraws both charts
    // every time it is chosen.
    case PageValidity: validityPage->enter(); break;
    case PageCharts:
        chartsPage->GraficoValidade();
        chartsPage->GraficoVistorias();
        break;
    case PagePhotos:
        // The change to the photos tab is refused when the photos page's enter returns false.
        if (!photosPage->enter())
            AllowChange = false;
        break;
    default: break;
    }
}

void TFExtintores::BtInserirEquipClick()
{
    // A zero id tells saveRecord that this is a new record.
    cIdRegActual = 0;
    TFInsAltEquip editor(m_context, quint16(m_windowEquipType), window());
    // A new equipment starts with today as its inspection date.
    editor.EdDataUltVist->setDate(QDate::currentDate());
    if (modal::exec(&editor) == modal::Yes)
        GravarEquip(editor);
}

void TFExtintores::BtAlterarEquipClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    cIdRegActual = qint32(MSEquip.asInt(QStringLiteral("IdRegEq")));
    TFInsAltEquip editor(m_context, quint16(m_windowEquipType), window());
    editor.setActivoEq(int(MSEquip.asInt(QStringLiteral("ActivoEq"))));
    // A null inspection date is shown as noDay, which GravarEquip turns back into a null.
    editor.EdDataUltVist->setDate(MSEquip.isNull(QStringLiteral("DataUltVist"))
                                      ? TFInsAltEquip::noDay()
                                      : MSEquip.asDateTime(QStringLiteral("DataUltVist")).date());
    editor.EdDesigEq->setText(MSEquip.asString(QStringLiteral("DesigEq")));
    editor.EdCodEquip->setText(MSEquip.asString(QStringLiteral("CodEquip")));
    editor.EdPiso->setText(MSEquip.asString(QStringLiteral("Piso")));
    textlimit::setWhole(editor.EdIdPosPlanta, numberOrEmpty(MSEquip, QStringLiteral("IdPosPlanta")));
    textlimit::setWhole(editor.EdIdFicha, numberOrEmpty(MSEquip, QStringLiteral("IdFicha")));
    editor.EdCodFab->setText(MSEquip.asString(QStringLiteral("CodFab")));
    textlimit::setWhole(editor.EdNivel, numberOrEmpty(MSEquip, QStringLiteral("Nivel")));
    editor.EdObs->setPlainText(MSEquip.asString(QStringLiteral("Obs")));
    if (modal::exec(&editor) == modal::Yes)
        GravarEquip(editor);
}

void TFExtintores::GravarEquip(const TFInsAltEquip &editor)
{
    const auto fill = [this, &editor] {
        // A stamp that was never set stays unset unless a day is picked.
        const QDate day = editor.EdDataUltVist->date();
        using sqllines::idFilterValue;
        MSEquip.setValue(QStringLiteral("ActivoEq"), editor.active());
        // noDay writes a null; any other day is stored at midnight.
        MSEquip.setValue(QStringLiteral("DataUltVist"),
                         day == TFInsAltEquip::noDay() ? QVariant() : QVariant(QDateTime(day, QTime(0, 0, 0, 0))));
        MSEquip.setValue(QStringLiteral("DesigEq"), editor.EdDesigEq->text());
        MSEquip.setValue(QStringLiteral("CodEquip"), editor.EdCodEquip->text());
        MSEquip.setValue(QStringLiteral("Piso"), editor.EdPiso->text());
        // The number boxes go through idFilterValue, just as the id filters do.
        MSEquip.setValue(QStringLiteral("IdPosPlanta"), idFilterValue(editor.EdIdPosPlanta->text()));
        MSEquip.setValue(QStringLiteral("IdFicha"), idFilterValue(editor.EdIdFicha->text()));
        MSEquip.setValue(QStringLiteral("CodFab"), editor.EdCodFab->text());
        MSEquip.setValue(QStringLiteral("Nivel"), idFilterValue(editor.EdNivel->text()));
        MSEquip.setValue(QStringLiteral("Obs"), editor.EdObs->toPlainText());
    };
    // The second function sets fields the editor has no box for: ApIdEqTroca set to 0, and the
    // window's installation and type.
    m_list->saveRecord(QStringLiteral("IdRegEq"), cIdRegActual, fill, [this] {
        MSEquip.setValue(QStringLiteral("ApIdEqTroca"), 0);
        MSEquip.setValue(QStringLiteral("ApIdInstEq"), cIdInstalacaoSel);
        MSEquip.setValue(QStringLiteral("ApTpEq"), m_windowEquipType);
    });
}

void TFExtintores::BtRemoverVistClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para remover...")))
        return;
    // The id is read before the question is shown, so the message can name the record.
    const qint64 id = MSEquip.asInt(QStringLiteral("IdRegEq"));
    const QString question = QStringLiteral("<br><br><br>Atenção vai apagar:<br>* o equipamento com id: ")
        + QString::number(id) + QStringLiteral(" <br>")
        + QStringLiteral("* todo o historial associado a este equipamento<br>")
        + QStringLiteral("<br>Confirma operação ?");
    if (JanelaSimNao(this, question) != modal::Yes)
        return;
    // The list is rebuilt after the removal so the removed row no longer shows.
    equipment::removeEquipment(*m_context.connection, id);
    RefrescarEquip();
}
