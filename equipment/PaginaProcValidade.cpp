/*
 * Runs the validity page of the equipment window. Its one query, MSQProcValid, is rebuilt from the
 * process chooser, the expiry filter, four text filters and an order. It also carries a calculated
 * days-to-expiry field. The chooser is loaded through MSQAux into cIdProcValid, whose index
 * matches the chooser's item, so every action first asks selectedProcess(). Insert goes through
 * the equipment picker and then the dates editor, while alter goes to the editor directly. Both
 * end in GravarValidade, which posts, rebuilds the list and returns to the equipment.
 */
#include "equipment/PaginaProcValidade.h"

#include "equipment/EscolhaEquip.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/logic/EquipLookups.h"
#include "equipment/logic/ValidityDates.h"
#include "equipment/logic/ValidityPageSql.h"
#include "logic/CalendarDays.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/Modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TPaginaProcValidade::TPaginaProcValidade(const WindowContext &context, qint32 equipType, QWidget *parent)
    : QWidget(parent), MSQProcValid(context.connection), MSQAux(context.connection), m_context(context),
      cIdInstalacaoSel(context.installation.id), m_equipType(equipType)
{
    setupUi(this);
    MSQProcValid.addSql(QStringLiteral("Select * from EquipProcVal, Equip"));
    // AuxDVenc is filled per record by MSQProcValidCalcFields, as days from now to DataValidade.
    // The validity listing reads it by that name.
    MSQProcValid.addCalculatedField(QStringLiteral("AuxDVenc"), &MSQProcValidCalcFields);

    const auto centre = Qt::AlignCenter;
    // DataValidade appears twice: as a day and as days until expiry, which is computed at display
    // time. Every refresh button, chooser and filter listed here calls RefrescarValidade.
    m_list =
        new ListWindowKit(this, MSQProcValid,
                          {.grid = DBGridValid,
                           .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                                       {QStringLiteral("DataValidade"), QStringLiteral("válido até"), centre, dayText},
                                       {QStringLiteral("DataValidade"), QStringLiteral("dias p/venc"), centre,
                                        validity::daysUntilExpiryNow},
                                       {QStringLiteral("CodEquip"), QStringLiteral("código")},
                                       {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                                       {QStringLiteral("CodFab"), QStringLiteral("fabr")},
                                       {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")}},
                           .navigation = {BtPrimeiroRegValid, BtAnteriorValid, BtSeguinteValid, BtUltimoValid},
                           .refreshButtons = {BtRefrescarValid, BtFiltroRefrescEquipVal},
                           .refreshChoosers = {CBProVal, CBFiltroProcValid, CBOrdenacaoValid, CBAscDescValid},
                           .filters = {EdFiltIdRegEqVal, EdFiltCodEquipVal, EdFiltCodFabEquipVal, EdFiltDesigEqVal}},
                          [this] { RefrescarValidade(); });

    // Insert and alter buttons follow the context's access rule.
    BtInserirValid->setEnabled(context.mayInsertAndAlter());
    BtAlterarValid->setEnabled(context.mayInsertAndAlter());
    using P = TPaginaProcValidade;
    connect(BtInserirValid, &QPushButton::clicked, this, errors::guarded(this, &P::BtInserirValidClick));
    connect(BtAlterarValid, &QPushButton::clicked, this, errors::guarded(this, &P::BtAlterarValidClick));
    // The double click is open to every user, whatever the access rule.
    connect(DBGridValid, &QTableView::doubleClicked, this, errors::guarded(this, &P::BtAlterarValidClick));
}

TPaginaProcValidade::~TPaginaProcValidade() = default;

QVariant TPaginaProcValidade::MSQProcValidCalcFields(const db::Query &record)
{
    // A record with no DataValidade gets a null value rather than a number.
    return validity::daysUntilExpiryNow(record.value(QStringLiteral("DataValidade")));
}

void TPaginaProcValidade::enter()
{
    // Loads the chooser only while nothing is selected. A visit that found no processes therefore
    // tries again on the next visit, and a loaded chooser keeps its selection.
    if (CBProVal->currentIndex() < 0)
        CarregarProcValidade();
    RefrescarValidade();
}

// Filling the chooser rebuilds nothing; its changes do.
void TPaginaProcValidade::CarregarProcValidade()
{
    // Reads the processes of this installation and equipment type.
    sqllines::reopen(MSQAux, equipment::processesOfTypeSql(cIdInstalacaoSel, m_equipType, QStringLiteral("PAR_TPEQJ")));
    QStringList names;
    // Stops at kMaxProcesses. With 60 processes, only the first 50 reach both the array and the
    // chooser, so chooser item i always matches cIdProcValid[i].
    for (int i = 0; i < MSQAux.recordCount() && i < kMaxProcesses; ++i) {
        cIdProcValid[size_t(i)] = {qint32(MSQAux.value(i, QStringLiteral("IdRegProc")).toInt()),
                                   quint16(MSQAux.value(i, QStringLiteral("DiasValid")).toInt())};
        names << MSQAux.value(i, QStringLiteral("DesigProc")).toString();
    }
    MSQAux.close();
    // Selects the first process, or nothing (-1) when there are none. The list is rebuilt by
    // enter() right after this call, not by the fill.
    fillChooser(CBProVal, names, names.isEmpty() ? -1 : 0);
}

void TPaginaProcValidade::showCurrentRecord()
{
    m_list->grid()->showCurrent();
}

const TPaginaProcValidade::TProcValid *TPaginaProcValidade::selectedProcess() const
{
    const int item = CBProVal->currentIndex();
    // Also guards the array for an index the chooser could hold beyond the 50 loaded entries.
    if (item < 0 || item >= kMaxProcesses)
        return nullptr;
    return &cIdProcValid[size_t(item)];
}

void TPaginaProcValidade::RefrescarValidade()
{
    const TProcValid *process = selectedProcess();
    // Without a process, the list is closed instead of queried.
    if (!process) {   // no process to bind: an empty list
        m_list->reopen([this] { MSQProcValid.close(); });
        return;
    }
    validity::ValidityPageChoice choice;
    choice.installationId = cIdInstalacaoSel;
    choice.processId = process->IdRegProc;
    choice.expiryItem = CBFiltroProcValid->currentIndex();
    choice.idFilter = EdFiltIdRegEqVal->text();
    choice.codeFilter = EdFiltCodEquipVal->text();
    choice.makerCodeFilter = EdFiltCodFabEquipVal->text();
    choice.designationFilter = EdFiltDesigEqVal->text();
    choice.order = CBOrdenacaoValid->currentIndex();
    choice.descending = CBAscDescValid->currentIndex() == 1;
    // The expiry filter is judged against this single moment, taken when the list is rebuilt.
    choice.now = QDateTime::currentDateTime();
    m_list->rebuild([this, &choice] { sqllines::reopen(MSQProcValid, validity::validityPageSql(choice)); });
}

void TPaginaProcValidade::GravarValidade(qint32 pIdEquip, bool pInserir, const QDateTime &pDataValidAnt,
                                         const QDateTime &pDataValidade)
{
    const TProcValid *process = selectedProcess();
    if (!process)
        return;
    if (pInserir) {
        // A new record gets its three keys (installation, equipment and selected process). An
        // alteration keeps them and edits the current record in place.
        MSQProcValid.append();
        MSQProcValid.setValue(QStringLiteral("ApIdInstVal"), cIdInstalacaoSel);
        MSQProcValid.setValue(QStringLiteral("ApEqVal"), pIdEquip);
        MSQProcValid.setValue(QStringLiteral("ApProcVal"), process->IdRegProc);
    } else {
        MSQProcValid.edit();
    }
    // Both dates are stored as the end of their day, so the time shown in the editor is dropped.
    MSQProcValid.setValue(QStringLiteral("DataValidAnt"), calendar::dayEnd(pDataValidAnt.date()));
    MSQProcValid.setValue(QStringLiteral("DataValidade"), calendar::dayEnd(pDataValidade.date()));
    // After the post, the list is refreshed and rebuilt, and the cursor is moved to the saved
    // equipment's record. A new record may otherwise sit anywhere under the current order and
    // filters.
    saveThenReread([this] { MSQProcValid.post(); },
                   [this, pIdEquip] {
                       MSQProcValid.refresh();
                       RefrescarValidade();
                       MSQProcValid.locate(QStringLiteral("IdRegEq"), pIdEquip);
                   });
}

std::unique_ptr<TFInsAltDatasVal> TPaginaProcValidade::datesEditor(const TProcValid &process)
{
    // The editor is parented to the page's window and shows the installation name, the process
    // name and its days of validity.
    auto editor = std::make_unique<TFInsAltDatasVal>(window(), m_context.installation.name, CBProVal->currentText(),
                                                     process.DiasValid);
    editor->LbDataSugest->setText(QStringLiteral("* processo válido por %1 dias...").arg(process.DiasValid));
    return editor;
}

void TPaginaProcValidade::BtInserirValidClick()
{
    const TProcValid *process = selectedProcess();
    if (!process)
        return;
    // The picker lists equipment of this type for the selected process. Its Yes result carries the
    // chosen equipment in cIdEquipEsc.
    TFEscolhaEquip choice(m_context, window(), 0, cIdInstalacaoSel, m_equipType, 1, process->IdRegProc,
                          CBProVal->currentText());
    if (modal::exec(&choice) != modal::Yes)
        return;

    const auto editor = datesEditor(*process);
    const QDate today = QDate::currentDate();
    editor->EdDataValidAnt->setDateTime(calendar::dayEnd(today));
    // Suggests today as the previous validity and today plus DiasValid as the new one, both at day
    // end. With DiasValid 365, the expiry offered is a year of days after today.
    editor->EdDataValidade->setDateTime(calendar::dayEnd(calendar::plusDays(today, process->DiasValid)));
    if (modal::exec(editor.get()) == modal::Yes)
        GravarValidade(choice.cIdEquipEsc, true, editor->EdDataValidAnt->dateTime(),
                       editor->EdDataValidade->dateTime());
}

void TPaginaProcValidade::BtAlterarValidClick()
{
    const TProcValid *process = selectedProcess();
    if (!process)
        return;
    // An empty list stops here with the given message.
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    const auto editor = datesEditor(*process);
    editor->EdDataValidAnt->setDateTime(MSQProcValid.asDateTime(QStringLiteral("DataValidAnt")));
    editor->EdDataValidade->setDateTime(MSQProcValid.asDateTime(QStringLiteral("DataValidade")));
    if (modal::exec(editor.get()) == modal::Yes)
        GravarValidade(qint32(MSQProcValid.asInt(QStringLiteral("IdRegEq"))), false, editor->EdDataValidAnt->dateTime(),
                       editor->EdDataValidade->dateTime());
}
