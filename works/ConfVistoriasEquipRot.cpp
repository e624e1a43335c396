// The route equipment of the configuration window: the equipment on the
// current route, the equipment that can be put on it, insertion, removal and
// position change of an entry, and the import of entries from a workbook.
#include "works/ConfVistorias.h"

#include "widgets/ErrorReport.h"
#include "widgets/ImportFrame.h"
#include "widgets/ListWindowKit.h"
#include "widgets/MessageBoxes.h"
#include "works/logic/RouteEntries.h"
#include "works/logic/RouteEquipImport.h"

#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <limits>

namespace {

// The controls that act on the route's equipment, usable only while a route is current.
std::vector<QWidget *> routeEquipControls(TFConfVistorias &w)
{
    // BtApagarEqRot and BtAlterarPosEqVist are also in the management set, so whether they are
    // shown follows the checkbox, while whether they are enabled follows whether a route is
    // current.
    return {w.BtPrimeiroRegEqV, w.BtAnteriorEqv, w.BtSeguinteEqv,     w.BtUltimoEqv,
            w.BtRefrescarEqv,   w.BtApagarEqRot, w.BtAlterarPosEqVist};
}

// The management set, shown while CBGestaoEqVist is ticked.
std::vector<QWidget *> managementSet(TFConfVistorias &w)
{
    return {w.BtRefrescarLFalta, w.CBFltVistoriado,      w.DBGrPorVist,       w.ImgPorVist,      w.CBTipoEquip,
            w.BtInserirEqRot,    w.BtApagarEqRot,        w.LbNovaPos,         w.EdPosAct,        w.BtAlterarPosEqVist,
            w.BtFiltrEqPorVst,   w.EdFiltrPorVstDesigEq, w.EdFiltrPisoEqpVst, w.EdFltrCodEqPVst, w.EdEquipProc};
}

}   // namespace

void TFConfVistorias::createRouteEquipLists()
{
    const auto centre = Qt::AlignCenter;
    // The route's equipment over MSEquipRot. Its navigation buttons, refresh button and
    // type-filter chooser feed RefrescarEquipRoteiro, and it takes no text filters.
    m_routeEquipment = new ListWindowKit(
        this, MSEquipRot,
        {.grid = DBGridEst,
         .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                     {QStringLiteral("PosER"), QStringLiteral("pos"), centre},
                     {QStringLiteral("DataUltVist"), QStringLiteral("vistoriado em"), centre, dayText},
                     {QStringLiteral("CodEquip"), QStringLiteral("código")},
                     {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                     {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")},
                     {QStringLiteral("NomeTpEq"), QStringLiteral("tipo eq.")}},
         .navigation = {BtPrimeiroRegEqV, BtAnteriorEqv, BtSeguinteEqv, BtUltimoEqv},
         .refreshButtons = {BtRefrescarEqv},
         .refreshChoosers = {CBTipoEquipFiltrEqv},
         .waitWindow = false},
        [this] { RefrescarEquipRoteiro(); });
    // The equipment that can go on the route, over MSEquip. Its two refresh buttons, two choosers
    // and four filter edits all lead to RefrescarEquipDisponivel.
    m_availableEquipment = new ListWindowKit(
        this, MSEquip,
        {.grid = DBGrPorVist,
         .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                     {QStringLiteral("DataUltVist"), QStringLiteral("vistoriado em"), centre, dayText},
                     {QStringLiteral("CodEquip"), QStringLiteral("código")},
                     {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                     {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")},
                     {QStringLiteral("NomeTpEq"), QStringLiteral("tipo eq.")}},
         .refreshButtons = {BtRefrescarLFalta, BtFiltrEqPorVst},
         .refreshChoosers = {CBFltVistoriado, CBTipoEquip},
         .filters = {EdFltrCodEqPVst, EdFiltrPisoEqpVst, EdFiltrPorVstDesigEq, EdEquipProc},
         .waitWindow = false},
        [this] { RefrescarEquipDisponivel(); });
    ImgPorVist->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16));
    // The management set starts hidden, and CBGestaoEqVistClick shows it.
    for (QWidget *control : managementSet(*this))
        control->setVisible(false);
}

void TFConfVistorias::connectRouteEquipHandlers()
{
    using errors::guarded;
    connect(CBGestaoEqVist, &QCheckBox::clicked, this, guarded(this, &TFConfVistorias::CBGestaoEqVistClick));
    connect(BtInserirEqRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtInserirEqRotClick));
    // A double-click on the available grid inserts, the same as BtInserirEqRot.
    connect(DBGrPorVist, &QTableView::doubleClicked, this, guarded(this, &TFConfVistorias::BtInserirEqRotClick));
    connect(BtApagarEqRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtApagarEqRotClick));
    // A double-click on the route grid removes the entry at once, but only while the management
    // set is shown.
    connect(DBGridEst, &QTableView::doubleClicked, this, guarded(this, &TFConfVistorias::BtApagarEqRotClick));
    connect(BtAlterarPosEqVist, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtAlterarPosEqVistClick));
    connect(BtImportarEquipRot, &QPushButton::clicked, this, guarded(this, &TFConfVistorias::BtImportarEquipRotClick));
}

// Empties the route's equipment while the lists above it are rebuilt.
void TFConfVistorias::clearRouteEquipment()
{
    // Reopening with the empty query keeps a dataset the grid can reload, so the grid shows no
    // rows.
    sqllines::reopen(MSEquipRot, works::noRouteEquipSql());
    m_routeEquipment->grid()->reload();
}

void TFConfVistorias::RefrescarEquipRoteiro()
{
    // Without a current route the controls are disabled and the query is closed instead of
    // reopened.
    const bool hasRoute = MSQRot.hasCurrentRow();
    for (QWidget *control : routeEquipControls(*this))
        control->setEnabled(hasRoute);
    const int item = CBTipoEquipFiltrEqv->currentIndex();
    // The filter chooser's item 0 means no type, so item k maps to cTpEquipFiltEqv[k - 1]. For
    // example, item 2 reads cTpEquipFiltEqv[1]. Item 0, -1 or an item past the vector gives type
    // 0.
    const qint32 type = item > 0 && size_t(item) <= cTpEquipFiltEqv.size() ? cTpEquipFiltEqv[size_t(item - 1)] : 0;
    m_routeEquipment->rebuild([this, hasRoute, type] {
        if (hasRoute)
            sqllines::reopen(MSEquipRot, works::routeEquipSql(cIdInstalacaoSel, currentRoute(), type));
        else
            MSEquipRot.close();
    });
}

works::AvailableChoice TFConfVistorias::availableChoice() const
{
    // Unlike the filter chooser, CBTipoEquip maps item k directly to cTpEquipEsc[k]. With no item
    // or an item out of range, the type is 0. onNoRoute follows CBFltVistoriado item 0.
    const int item = CBTipoEquip->currentIndex();
    return {.installation = cIdInstalacaoSel,
            .type = item >= 0 && size_t(item) < cTpEquipEsc.size() ? cTpEquipEsc[size_t(item)] : 0,
            .code = EdFltrCodEqPVst->text(),
            .floor = EdFiltrPisoEqpVst->text(),
            .designation = EdFiltrPorVstDesigEq->text(),
            .equipment = EdEquipProc->text(),
            .onNoRoute = CBFltVistoriado->currentIndex() == 0};
}

void TFConfVistorias::RefrescarEquipDisponivel()
{
    m_availableEquipment->rebuild([this] { sqllines::reopen(MSEquip, works::availableEquipSql(availableChoice())); });
}

void TFConfVistorias::CBGestaoEqVistClick()
{
    const bool managing = CBGestaoEqVist->isChecked();
    for (QWidget *control : managementSet(*this))
        control->setVisible(managing);
    if (managing) {
        RefrescarEquipDisponivel();
    } else {
        // Unticking closes MSEquip and reloads the grid, so the available list empties instead of
        // keeping stale rows.
        MSEquip.close();
        m_availableEquipment->grid()->reload();
    }
}

void TFConfVistorias::BtInserirEqRotClick()
{
    // Both an available equipment row and a current route are needed before anything is written.
    if (!m_availableEquipment->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    if (!m_routes->requireCurrent(QStringLiteral("Não tem roteiro seleccionado...")))
        return;
    const qint64 equipmentId = MSEquip.asInt(QStringLiteral("IdRegEq"));
    const qint64 route = currentRoute();
    // Under item 0 the list holds only equipment on no route.
    if (CBFltVistoriado->currentIndex() == 1 && works::isOnRoute(MSQAux, cIdInstalacaoSel, route, equipmentId)) {
        JanelaOK(this, QStringLiteral("Equipamento já está neste roteiro..."));
        return;
    }
    // The position is checked before the write, so a position that does not fit leaves the route
    // untouched.
    if (!works::fitsPosition(EdPosAct->value())) {
        JanelaOK(this, works::positionOutOfRangeText(EdPosAct->value()));
        return;
    }
    // The entry records installation, current form, route, equipment and position.
    works::addRouteEntry(*m_context.connection,
                         {cIdInstalacaoSel, currentForm(), route, equipmentId, EdPosAct->value()});
    // The new entry is found by its equipment id in ApIdEqER, so the route grid lands on it.
    m_routeEquipment->reopen([this, equipmentId] {
        MSEquipRot.refresh();
        MSEquipRot.locate(QStringLiteral("ApIdEqER"), equipmentId);
    });
    m_availableEquipment->reopen([this] { MSEquip.refresh(); });
    // The position advances by 10 after each insert, e.g. 30 becomes 40, so successive inserts
    // take rising positions without retyping.
    EdPosAct->setValue(EdPosAct->value() + 10);
}

// Removes the current entry at once, without a question, while the management set is shown.
void TFConfVistorias::BtApagarEqRotClick()
{
    if (!CBGestaoEqVist->isChecked())
        return;
    if (!m_routeEquipment->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    // The id is read before the delete so the removed equipment can be found again in the
    // available list.
    const qint64 equipmentId = MSEquipRot.asInt(QStringLiteral("ApIdEqER"));
    saveThenReread([this] { MSEquipRot.deleteCurrent(); },
                   [this, equipmentId] {
                       m_routeEquipment->reopen([this] { MSEquipRot.refresh(); });
                       // The available list is rebuilt from its choice and then placed on the
                       // removed equipment, which may now appear there again.
                       RefrescarEquipDisponivel();
                       m_availableEquipment->reopen(
                           [this, equipmentId] { MSEquip.locate(QStringLiteral("IdRegEq"), equipmentId); });
                   });
}

void TFConfVistorias::BtAlterarPosEqVistClick()
{
    if (!m_routeEquipment->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    if (!works::fitsPosition(EdPosAct->value())) {
        JanelaOK(this, works::positionOutOfRangeText(EdPosAct->value()));
        return;
    }
    const qint64 equipmentId = MSEquipRot.asInt(QStringLiteral("ApIdEqER"));
    // PosER is set through edit and then written by post inside saveThenReread, whose second step
    // rereads the lists.
    MSEquipRot.edit();
    MSEquipRot.setValue(QStringLiteral("PosER"), EdPosAct->value());
    saveThenReread([this] { MSEquipRot.post(); },
                   [this, equipmentId] {
                       // The route list is rebuilt in full and its cursor is then moved back to
                       // the edited entry by equipment id.
                       RefrescarEquipRoteiro();
                       m_routeEquipment->reopen(
                           [this, equipmentId] { MSEquipRot.locate(QStringLiteral("ApIdEqER"), equipmentId); });
                   });
}

// The entries go to the route (and its form) current when the import starts;
// the lists stay where they are until it ends.
void TFConfVistorias::BtImportarEquipRotClick()
{
    if (!m_routes->requireCurrent(QStringLiteral("Não tem roteiro seleccionado...")))
        return;
    const works::RouteImportTarget target{m_context.connection, cIdInstalacaoSel, currentForm(), currentRoute()};
    // Pagina is disabled so neither the pages nor the form and route can change mid-import. The
    // QPointer keeps the guard from touching a destroyed widget.
    const QPointer<QWidget> pages(Pagina);
    Pagina->setEnabled(false);
    // The scope guard re-enables Pagina on every way out of this method, including an early return
    // or an exception from importframe::run.
    const auto restore = qScopeGuard([pages] {
        if (pages)
            pages->setEnabled(true);
    });

    importframe::ImportMember member;
    member.window = this;
    member.startText = QStringLiteral("Importar dados excel...");
    // The first row is read once at start, unlike the last row.
    member.firstRow = EdLinhaIni->value();
    // Read afresh at every row; once the window is gone the frame stops by itself.
    member.lastRow = [end = QPointer<QSpinBox>(EdLinhaFim)] {
        return end ? end->value() : std::numeric_limits<int>::max();
    };
    member.progress = LbVistRot;
    member.rowBody = [this, target](const importframe::ImportSheet &sheet, int row) {
        switch (works::importRouteRow(target, sheet, row)) {
        // Each added row reopens the route list, so entries appear as they are imported.
        case works::RouteImportRow::Added: m_routeEquipment->reopen([this] { MSEquipRot.refresh(); }); break;
        case works::RouteImportRow::BadId:
            plainMessage(this, QStringLiteral("Erro na linha: ") + QString::number(row));
            break;
        case works::RouteImportRow::PositionOutOfRange:
            // The position message is built from the sheet's column 9 text of that row.
            plainMessage(this,
                         QStringLiteral("Erro na linha: %1 - %2")
                             .arg(row)
                             .arg(works::positionOutOfRangeText(sheet.text(row, 9))));
            break;
        // Rows for other equipment or already on the route are passed over without a message.
        case works::RouteImportRow::OtherEquipment:
        case works::RouteImportRow::AlreadyOnRoute: break;
        }
    };
    importframe::run(member, m_context);
}
