/*
 * Runs the inspection configuration window: a forms list (MSVst), the routes of the current form
 * (MSQRot), the route equipment lists made by createRouteEquipLists, and the works page in tab
 * page 1. Each list is a ListWindowKit; a move in the forms list rebuilds the routes, and a move
 * in the routes rebuilds the route equipment, so a change at the top passes down. The works page
 * is refreshed on each entry into its page. The form and route editors save through saveRecord
 * when they answer Yes, with cIdRegActualVst or cIdRegActualRot set to 0 for an insert. Removal
 * controls work only in service mode.
 */
#include "works/ConfVistorias.h"

#include "logic/TextFilters.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/PageChange.h"
#include "widgets/TextLimit.h"
#include "widgets/WindowHeader.h"
#include "works/ConfObrasPage.h"
#include "works/InsAltRot.h"
#include "works/InsAltVist.h"

#include <QSignalBlocker>

TFConfVistorias::TFConfVistorias(const WindowContext &context, QWidget *owner)
    : QWidget(owner), cIdInstalacaoSel(context.installation.id), MSVst(context.connection), MSQRot(context.connection),
      MSEquipRot(context.connection), MSEquip(context.connection), MSQAux(context.connection), m_context(context)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The works page keeps its own list; its insert and alter buttons are reached through
    // worksPage so the group-mode check below covers them too.
    worksPage = new TConfObrasPage(context, AdvSmoothTabPage1);
    LayoutObras->addWidget(worksPage);

    // In group mode only administrators insert and alter forms, routes and
    // works and manage the equipment of a route.
    if (context.groupMode)
        for (QWidget *control :
             std::initializer_list<QWidget *>{BtInserirVist, BtAlterarVist, BtInserirRot, BtAlterarRot, CBGestaoEqVist,
                                              worksPage->BtInserirObr, worksPage->BtAlterarObr})
            control->setEnabled(context.mayInsertAndAlter());
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});
    // These three controls show only in service mode.
    for (QWidget *control : std::initializer_list<QWidget *>{BtImportarEquipRot, EdLinhaIni, EdLinhaFim})
        control->setVisible(context.serviceMode);
    // The remove buttons stay visible but are disabled outside service mode.
    BtRemoverVist->setEnabled(context.serviceMode);
    BtRemoverRot->setEnabled(context.serviceMode);

    // The lists must exist before RefrescarVistorias below, which goes through m_forms and
    // m_routes.
    createLists();
    createRouteEquipLists();
    connectHandlers();
    connectRouteEquipHandlers();
    // Each tab change is reported to PaginaChanging, which only reacts to entering the works page.
    new PageChangeGuard(Pagina, this, [this](int FromPage, int ToPage, bool &AllowChange) {
        PaginaChanging(FromPage, ToPage, AllowChange);
    });

    // The equipment types are loaded once, here, not on each refresh.
    loadEquipTypes();
    // The first refresh opens the forms list; the works list stays closed until its page is
    // entered.
    RefrescarVistorias();
}

TFConfVistorias::~TFConfVistorias() = default;

void TFConfVistorias::createLists()
{
    m_forms = new ListWindowKit(this, MSVst,
                                {.grid = DBGridVistorias,
                                 .columns = {{QStringLiteral("IdRegVst"), QStringLiteral("id.")},
                                             {QStringLiteral("PosVF"), QStringLiteral("pos"), Qt::AlignCenter},
                                             {QStringLiteral("DesigVst"), QStringLiteral("descrição")}},
                                 .navigation = {BtPrimeiroRegVist, BtAnteriorVist, BtSeguinteVist, BtUltimoVist},
                                 .refreshButtons = {BtRefrescarVist, BtProcuraVist},
                                 .refreshChoosers = {CBFiltroVistorias, CBAscDescVist},
                                 .filters = {EdDesigVst}},
                                [this] { RefrescarVistorias(); });
    // Each move in the forms list rebuilds the routes, since routesChoice reads the new current
    // form through currentForm().
    m_forms->setAfterScroll([this] { RefrescarRoteiros(); });   // MSVstAfterScroll

    // The routes rebuild runs on each move in the forms list, and it is made without a waiting
    // window.
    m_routes = new ListWindowKit(this, MSQRot,
                                 {.grid = DBAdvGrid1,
                                  .columns = {{QStringLiteral("IdRegRt"), QStringLiteral("id.")},
                                              {QStringLiteral("Pos"), QStringLiteral("pos."), Qt::AlignCenter},
                                              {QStringLiteral("DesigRot"), QStringLiteral("descrição")}},
                                  .navigation = {BtPrimeiroRegRot, BtAnteriorRot, BtSeguinteRot, BtUltimoVistRot},
                                  .refreshButtons = {BtRefrescarRot, BtProcRoteiro},
                                  .refreshChoosers = {CBFiltroRoteiros, CBAscDescRot},
                                  .filters = {EdDesigRot},
                                  .waitWindow = false},
                                 [this] { RefrescarRoteiros(); });
    // Each move in the routes list rebuilds the equipment of the new current route.
    m_routes->setAfterScroll([this] { RefrescarEquipRoteiro(); });   // MSQRotAfterScroll
}

// Each handler is wrapped in errors::guarded, the guard that thrown errors from editors and saves
// reach.
void TFConfVistorias::connectHandlers()
{
    using errors::guarded;
    connect(BtInserirVist, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtInserirVistClick));
    connect(BtAlterarVist, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtAlterarVistClick));
    // A double click on a form row alters it, like the alter button; the same holds for routes
    // below.
    connect(DBGridVistorias, &QTableView::doubleClicked, this, guarded(this, &TFConfVistorias::BtAlterarVistClick));
    connect(BtRemoverVist, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtRemoverVistClick));
    connect(BtInserirRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtInserirRotClick));
    connect(BtAlterarRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtAlterarRotClick));
    connect(DBAdvGrid1, &QTableView::doubleClicked, this, guarded(this, &TFConfVistorias::BtAlterarRotClick));
    connect(BtRemoverRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtRemoverRotClick));
}

// The installation's equipment types fill both type choosers (at most 50),
// without running their change handlers.
void TFConfVistorias::loadEquipTypes()
{
    // Both id lists are cleared first, so a reload does not append to the old types.
    cTpEquipEsc.clear();
    cTpEquipFiltEqv.clear();
    QStringList names;
    sqllines::reopen(MSQAux, works::installationTypesSql(cIdInstalacaoSel));
    // The loop stops at kMaxTypeChoices rows; cTpEquipEsc[i] is the id of the type shown at
    // chooser index i, so the third name listed maps to cTpEquipEsc[2].
    for (MSQAux.first(); !MSQAux.eof() && int(cTpEquipEsc.size()) < works::kMaxTypeChoices; MSQAux.next()) {
        names << MSQAux.asString(QStringLiteral("NomeTpEq"));
        cTpEquipEsc.push_back(qint32(MSQAux.asInt(QStringLiteral("IdRegTpEq"))));
    }
    MSQAux.close();
    // The filter chooser gets a copy of the same ids, since it receives the same names in the same
    // order.
    cTpEquipFiltEqv = cTpEquipEsc;
    fillChooser(CBTipoEquip, names);
    const QSignalBlocker silent(CBTipoEquipFiltrEqv);
    CBTipoEquipFiltrEqv->addItems(names);
}

works::FormsChoice TFConfVistorias::formsChoice() const
{
    // Index 1 of the order-direction chooser means descending; any other index, including -1 with
    // nothing chosen, gives ascending.
    return {.installation = cIdInstalacaoSel,
            .description = EdDesigVst->text(),
            .order = CBFiltroVistorias->currentIndex(),
            .descending = CBAscDescVist->currentIndex() == 1};
}

works::RoutesChoice TFConfVistorias::routesChoice() const
{
    // The routes are those of the current form, or of form 0 when the forms list has no current
    // row.
    return {.installation = cIdInstalacaoSel,
            .form = currentForm(),
            .description = EdDesigRot->text(),
            .order = CBFiltroRoteiros->currentIndex(),
            .descending = CBAscDescRot->currentIndex() == 1};
}

qint64 TFConfVistorias::currentForm() const
{
    // 0 stands for no current form; hasCurrentRow guards the read on an empty or closed list.
    return MSVst.hasCurrentRow() ? MSVst.asInt(QStringLiteral("IdRegVst")) : 0;
}

qint64 TFConfVistorias::currentRoute() const
{
    return MSQRot.hasCurrentRow() ? MSQRot.asInt(QStringLiteral("IdRegRt")) : 0;
}

void TFConfVistorias::RefrescarVistorias()
{
    m_forms->rebuild([this] {
        // Before the forms reopen, the routes list is reopened empty and its grid reloaded, and
        // the route equipment cleared, so nothing of the old form shows while the new forms load.
        sqllines::reopen(MSQRot, works::noRoutesSql());
        m_routes->grid()->reload();
        clearRouteEquipment();
        sqllines::reopen(MSVst, works::formsListSql(formsChoice()));
    });
}

void TFConfVistorias::RefrescarRoteiros()
{
    m_routes->rebuild([this] {
        // The route equipment is cleared before the routes reopen, so the old route's equipment
        // does not stay under the new routes.
        clearRouteEquipment();
        sqllines::reopen(MSQRot, works::routesListSql(routesChoice()));
    });
}

void TFConfVistorias::RefrescarObras()
{
    worksPage->RefrescarObras();
}

void TFConfVistorias::PaginaChanging(int FromPage, int ToPage, bool &AllowChange)
{
    Q_UNUSED(FromPage);
    Q_UNUSED(AllowChange);
    // Only entry into the works page does anything here; AllowChange is never touched, so no
    // change is refused.
    if (ToPage == PageWorks)
        RefrescarObras();
}

void TFConfVistorias::BtInserirVistClick()
{
    // 0 makes the following GravarVistoria insert a new form.
    cIdRegActualVst = 0;
    TFInsAltVist editor(m_context, window());
    if (modal::exec(&editor) == modal::Yes)
        GravarVistoria(editor);
}

void TFConfVistorias::BtAlterarVistClick()
{
    if (!m_forms->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    cIdRegActualVst = qint32(MSVst.asInt(QStringLiteral("IdRegVst")));
    TFInsAltVist editor(m_context, window());
    editor.setActivaVst(int(MSVst.asInt(QStringLiteral("ActivaVst"))));
    editor.EdDesigVst->setText(MSVst.asString(QStringLiteral("DesigVst")));
    // setWhole lets EdPosVF hold a stored position with more digits than the edit allows typing,
    // so an untouched value is saved back unchanged.
    textlimit::setWhole(editor.EdPosVF, QString::number(MSVst.asInt(QStringLiteral("PosVF"))));
    if (modal::exec(&editor) == modal::Yes)
        GravarVistoria(editor);
}

void TFConfVistorias::GravarVistoria(const TFInsAltVist &editor)
{
    // Read again by the last statement: a form that no longer passes the filters leaves the list.
    m_forms->saveRecord(
        QStringLiteral("IdRegVst"), cIdRegActualVst,
        [this, &editor] {
            MSVst.setValue(QStringLiteral("ActivaVst"), editor.activaVst());
            MSVst.setValue(QStringLiteral("DesigVst"), editor.EdDesigVst->text());
            MSVst.setValue(QStringLiteral("PosVF"), sqllines::idFilterValue(editor.EdPosVF->text()));
        },
        [this] { MSVst.setValue(QStringLiteral("ApIdInstVst"), cIdInstalacaoSel); });
}

void TFConfVistorias::BtRemoverVistClick()
{
    if (!m_forms->requireCurrent(QStringLiteral("Não tem registos...")))
        return;
    const QString question =
        QStringLiteral("<br><br><br>Atenção vai apagar:<br>* vistoria<br>* roteiro(s) associados a "
                       "esta vistoria<br><br>Confirma operação ?");
    if (JanelaSimNao(this, question) != modal::Yes)
        return;
    // The form is removed by id directly on the connection, so the forms list is reopened
    // afterwards, which also empties the routes and route equipment first.
    works::removeForm(*m_context.connection, currentForm());
    RefrescarVistorias();
    // The removed entries make their equipment available again.
    if (CBGestaoEqVist->isChecked())
        RefrescarEquipDisponivel();
}

void TFConfVistorias::BtInserirRotClick()
{
    // 0 makes the following GravarRoteiro insert a new route.
    cIdRegActualRot = 0;
    TFInsAltRot editor(m_context, window());
    if (modal::exec(&editor) == modal::Yes)
        GravarRoteiro(editor);
}

void TFConfVistorias::BtAlterarRotClick()
{
    if (!m_routes->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    cIdRegActualRot = qint32(MSQRot.asInt(QStringLiteral("IdRegRt")));
    TFInsAltRot editor(m_context, window());
    editor.setActivoRt(int(MSQRot.asInt(QStringLiteral("ActivoRt"))));
    editor.EdPos->setValue(int(MSQRot.asInt(QStringLiteral("Pos"))));
    editor.EdDesigRot->setText(MSQRot.asString(QStringLiteral("DesigRot")));
    if (modal::exec(&editor) == modal::Yes)
        GravarRoteiro(editor);
}

// A new route belongs to the current form; an altered one keeps its form.
void TFConfVistorias::GravarRoteiro(const TFInsAltRot &editor)
{
    // The form is read before saving; inserting while form id 12 is current gives 12, and altering
    // gives 0.
    const qint64 form = cIdRegActualRot == 0 ? currentForm() : 0;
    m_routes->saveRecord(
        QStringLiteral("IdRegRt"), cIdRegActualRot,
        [this, &editor] {
            MSQRot.setValue(QStringLiteral("ActivoRt"), editor.activoRt());
            MSQRot.setValue(QStringLiteral("Pos"), editor.EdPos->value());
            MSQRot.setValue(QStringLiteral("DesigRot"), editor.EdDesigRot->text());
        },
        [this, form] {
            MSQRot.setValue(QStringLiteral("ApIdInstRt"), cIdInstalacaoSel);
            MSQRot.setValue(QStringLiteral("ApIdVistRt"), form);
        });
}

void TFConfVistorias::BtRemoverRotClick()
{
    if (!m_routes->requireCurrent(QStringLiteral("Não tem registos...")))
        return;
    const QString question = QStringLiteral("<br><br><br>Atenção vai apagar:<br>* roteiro<br><br>Confirma operação ?");
    if (JanelaSimNao(this, question) != modal::Yes)
        return;
    // The route is removed directly on the connection, so the routes list is rebuilt afterwards to
    // drop it.
    works::removeRoute(*m_context.connection, currentRoute());
    RefrescarRoteiros();
    if (CBGestaoEqVist->isChecked())
        RefrescarEquipDisponivel();
}
