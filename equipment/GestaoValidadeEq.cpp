/*
 * Builds the validity-management window: the constructor gives MSQProcValid its base tables and
 * the calculated days-left field, wraps it in a ListWindowKit with columns, navigation and refresh
 * controls, then fills the type chooser, fills the process chooser and opens the list, in that
 * order. Each chooser keeps a parallel array of ids indexed by chooser item, cTpEquipEsc and
 * cIdProcValid, and selectedType and RefrescarValidade map the current item back to an id. The
 * process list depends on the type, so the processes must be loaded after the types and reloaded
 * on every type change before the list is rebuilt.
 */
#include "equipment/GestaoValidadeEq.h"

#include "equipment/logic/EquipLookups.h"
#include "equipment/logic/EquipWorkbooks.h"
#include "equipment/logic/ValidityDates.h"
#include "equipment/logic/ValidityManagementSql.h"
#include "widgets/ErrorReport.h"
#include "widgets/ExportFrame.h"
#include "widgets/ListWindowKit.h"
#include "widgets/QueryListing.h"
#include "widgets/WindowHeader.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TFGestaoValidadeEq::TFGestaoValidadeEq(const WindowContext &context, QWidget *parent)
    : QWidget(parent), MSQProcValid(context.connection), MSQAux(context.connection), m_context(context),
      cIdInstalacaoSel(context.installation.id)
{
    setupUi(this);
    // The window is deleted when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    MSQProcValid.addSql(QStringLiteral("Select * from EquipProcVal, ProcValid, Equip, TpEquip"));
    // AuxDiasVenc is filled per record by MSQProcValidCalcFields.
    MSQProcValid.addCalculatedField(QStringLiteral("AuxDiasVenc"), &MSQProcValidCalcFields);

    const auto centre = Qt::AlignCenter;
    // RefrescarValidade is handed to the kit as its refresh action, together with BtRefrescar and
    // the four choosers listed; CBTipoEquip is not among them because it has its own handler.
    m_list =
        new ListWindowKit(this, MSQProcValid,
                          {.grid = DBGrPorVist,
                           .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
                                       {QStringLiteral("DataValidade"), QStringLiteral("validade"), centre, dayText},
                                       {QStringLiteral("DataValidade"), QStringLiteral("dias p/venc"),
                                        Qt::AlignRight | Qt::AlignVCenter, validity::daysUntilExpiryNow},
                                       {QStringLiteral("CodEquip"), QStringLiteral("código")},
                                       {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
                                       {QStringLiteral("DesigEq"), QStringLiteral("equipamento/localização")},
                                       {QStringLiteral("DesigProc"), QStringLiteral("processo")},
                                       {QStringLiteral("NomeTpEq"), QStringLiteral("tipo eq."), centre}},
                           .navigation = {BtPrimeiro, BtAnterior, BtSeguinte, BtUltimo},
                           .refreshButtons = {BtRefrescar},
                           .refreshChoosers = {CBProcesso, CBFiltroProcValid, CBOrdenacaoValid, CBAscDescValid}},
                          [this] { RefrescarValidade(); });

    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});
    connect(BtExpPrinterPntLidos, &QPushButton::clicked, this,
            errors::guarded(this, &TFGestaoValidadeEq::BtExpPrinterPntLidosClick));
    connect(CBTipoEquip, &QComboBox::currentIndexChanged, this,
            [this] { errors::guard(this, [this] { CBTipoEquipChange(); }); });

    // loadTypes must run before CarregarProcessos, which reads selectedType.
    loadTypes();
    CarregarProcessos();
    RefrescarValidade();
}

TFGestaoValidadeEq::~TFGestaoValidadeEq() = default;

QVariant TFGestaoValidadeEq::MSQProcValidCalcFields(const db::Query &record)
{
    // The days left from now to the record's DataValidade.
    return validity::daysUntilExpiryNow(record.value(QStringLiteral("DataValidade")));
}

// Filling the type chooser runs none of its handlers.
void TFGestaoValidadeEq::loadTypes()
{
    sqllines::reopen(MSQAux, equipment::installationTypesSql(cIdInstalacaoSel));
    QStringList names;
    // At most kMaxTypes (50) types are kept; further rows are dropped.
    for (int i = 0; i < MSQAux.recordCount() && i < kMaxTypes; ++i) {
        names << MSQAux.value(i, QStringLiteral("NomeTpEq")).toString();
        cTpEquipEsc[size_t(i)] = MSQAux.value(i, QStringLiteral("IdRegTpEq")).toInt();
    }
    MSQAux.close();
    // Item 0 is selected when there are types and -1 otherwise, so with no types selectedType
    // answers 0.
    fillChooser(CBTipoEquip, names, names.isEmpty() ? -1 : 0);
}

qint32 TFGestaoValidadeEq::selectedType() const
{
    const int item = CBTipoEquip->currentIndex();
    // Example: item -1 (empty chooser) gives 0; item 3 gives cTpEquipEsc[3].
    return item >= 0 && item < kMaxTypes ? cTpEquipEsc[size_t(item)] : 0;
}

// Always back on "????"; filling the chooser rebuilds nothing.
void TFGestaoValidadeEq::CarregarProcessos()
{
    sqllines::reopen(MSQAux,
                     equipment::processesOfTypeSql(cIdInstalacaoSel, selectedType(), QStringLiteral("PAR_TP_EQUIP")));
    QStringList names{QStringLiteral("????")};
    cIdProcValid[0] = 0;
    for (int row = 0; row < MSQAux.recordCount() && row < kMaxProcesses; ++row) {
        cIdProcValid[size_t(row + 1)] = MSQAux.value(row, QStringLiteral("IdRegProc")).toInt();
        names << MSQAux.value(row, QStringLiteral("DesigProc")).toString();
    }
    MSQAux.close();
    fillChooser(CBProcesso, names);
}

void TFGestaoValidadeEq::RefrescarValidade()
{
    validity::ValidityManagementChoice choice;
    choice.installationId = cIdInstalacaoSel;
    choice.equipType = selectedType();
    const int process = CBProcesso->currentIndex();
    choice.processId = process > 0 ? cIdProcValid[size_t(process)] : 0;
    choice.expiryItem = CBFiltroProcValid->currentIndex();
    choice.order = CBOrdenacaoValid->currentIndex();
    // Only item 1 of CBAscDescValid means descending; any other item is ascending.
    choice.descending = CBAscDescValid->currentIndex() == 1;
    choice.now = QDateTime::currentDateTime();
    // The SQL is rebuilt from the choice and the query reopened inside the kit's rebuild.
    m_list->rebuild([this, &choice] { sqllines::reopen(MSQProcValid, validity::validityManagementSql(choice)); });
}

void TFGestaoValidadeEq::CBTipoEquipChange()
{
    // The processes are reloaded first, so the rebuilt list never uses a process id of the
    // previous type.
    CarregarProcessos();
    RefrescarValidade();
}

void TFGestaoValidadeEq::BtExpPrinterPntLidosClick()
{
    listing::QueryListing list;
    list.list = &MSQProcValid;
    list.keyField = QStringLiteral("IdRegEq");
    // This listing takes the calculated AuxDiasVenc column, and putBack shows the grid's current
    // record.
    list.columns = equipment::validityListingColumns(QStringLiteral("AuxDiasVenc"), true);
    list.putBack = [this] { m_list->grid()->showCurrent(); };
    // The type's position in the chooser, not its id.
    exportframe::run(
        listing::member(
            this, QStringLiteral("ListagemValTdsEquip.xls"),
            QStringLiteral("LIST_PROCVAL_%1_").arg(CBTipoEquip->currentIndex()), exportframe::Moment::Compact,
            LbInstalacao->text() + QStringLiteral(" - PROCESSOS/VALIDADE - ") + CBTipoEquip->currentText(), list),
        m_context);
}
