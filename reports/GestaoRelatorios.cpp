/*
 * Builds the reports window. The constructor fills the header, places the 15-day chart, and wires
 * each button to its handler. Analysis buttons call functions in reports that come back through
 * runReport. Listing buttons go through runListing, which hands a builder the queries, the
 * installation label, today's date, and a reader of the current installation. runReport marks
 * m_reportRunning while a report runs, and the chart button checks it because both read MSEquip.
 */
#include "reports/GestaoRelatorios.h"

#include "logic/RunningFlag.h"
#include "reports/Analyses.h"
#include "reports/ReportRun.h"
#include "reports/logic/FormsAndRoutesListing.h"
#include "reports/logic/InstallationState.h"
#include "reports/logic/OpenProblemsListing.h"
#include "reports/logic/QuickChart.h"
#include "reports/logic/RouteDefinitionListing.h"
#include "widgets/ErrorReport.h"
#include "widgets/FifteenDayChart.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgramIcons.h"
#include "widgets/WindowHeader.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <optional>

namespace {

// The texts and count lines of the 15-day chart; the title begins with "entre " and is completed
// when the chart is drawn.
TGraficoVistorias::Definition quickChartDefinition()
{
    TGraficoVistorias::Definition d;
    d.initialTitle = QStringLiteral("equipamentos vistoriados");
    d.title = QStringLiteral("Nº de equipamentos vistoriados entre ");
    d.countLines = reports::quickChartLines();
    d.panelHeading = QStringLiteral("dias da semana");
    d.xAxisTitle = QStringLiteral("datas");
    d.yAxisTitle = QStringLiteral("nº equip. vistoriados");
    return d;
}

}   // namespace

// Index is month minus one, so "jan" is at 0 and "dez" at 11.
const std::array<QString, 12> TFGestaoRelatorios::cMeses = {
    QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
    QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
    QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};

TFGestaoRelatorios::TFGestaoRelatorios(const WindowContext &context, QWidget *parent)
    : QWidget(parent), queries(context.connection), m_context(context)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Fills LbGrupo and LbInstalacao from the context once; installationLabel later reads
    // LbInstalacao, even when it is hidden.
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    // In group mode the header names the group alone; the label keeps the
    // installation's name for the workbooks' titles.
    LbInstalacao->setVisible(!context.groupMode);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});

    Grafico = new TGraficoVistorias(quickChartDefinition(), ScrollBox2);
    // The minimum size is smaller than the placed size, so the chart can shrink inside the scroll
    // box.
    Grafico->setGeometry(3, 41, 785, 273);
    Grafico->setMinimumSize(765, 233);
    // The title stands beside the button, above the chart.
    Grafico->LbTituloVist->setParent(ScrollBox2);
    // Moved to ScrollBox2, the title is laid out beside the button rather than within the chart
    // widget.
    Grafico->LbTituloVist->setGeometry(117, 11, 670, 20);

    // Each report's button pictures what the report is about.
    const std::pair<QAbstractButton *, const char *> pictures[] = {
        {BtAnaliseSemanalEst, "analise-obras"},
        {BtAnaliseSeguranca, "analise-seguranca"},
        {BtRelatVistorias, "lista-vistorias"},
        {BtVistoriasCProb, "problemas"},
        {BtListDefRot, "roteiros"},
        {BtEquipamentos, "estado-instalacao"},
        {BtSegMensal, "vistorias-31-dias"},
    };
    for (const auto &[button, picture] : pictures)
        button->setIcon(programIcon(picture));

    using errors::guarded;
    const std::pair<QAbstractButton *, void (TFGestaoRelatorios::*)()> handlers[] = {
        {BtAnaliseSemanalEst, &TFGestaoRelatorios::BtAnaliseSemanalEstClick},
        {BtAnaliseSeguranca, &TFGestaoRelatorios::BtAnaliseSegurancaClick},
        {BtRelatVistorias, &TFGestaoRelatorios::BtRelatVistoriasClick},
        {BtListDefRot, &TFGestaoRelatorios::BtListDefRotClick},
        {BtVistoriasCProb, &TFGestaoRelatorios::BtVistoriasCProbClick},
        {BtEquipamentos, &TFGestaoRelatorios::BtEquipamentosClick},
        {BtSegMensal, &TFGestaoRelatorios::BtSegMensalClick},
        {BtVerifVist, &TFGestaoRelatorios::BtVerifVistClick},
    };
    // Each handler is wrapped by errors::guarded before it is connected to its button.
    for (const auto &[button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this, guarded(this, handler));
}

TFGestaoRelatorios::~TFGestaoRelatorios() = default;

qint32 TFGestaoRelatorios::installationNow() const
{
    // With no chooser in the context, this is the installation the window was created with.
    return m_context.chosenNow().id;
}

QString TFGestaoRelatorios::installationLabel() const
{
    // Reads the label instead of the context, so every workbook title matches the name the header
    // showed at opening.
    return LbInstalacao->text();
}

void TFGestaoRelatorios::runReport(const reports::ReportDefinition &report)
{
    // A second report, started while one runs, is refused by the frame and leaves the flag alone.
    std::optional<RunningFlag> running;
    if (!m_reportRunning)
        running.emplace(m_reportRunning);
    // The optional guard is released only when reports::runReport returns, so m_reportRunning
    // stays set for the whole run.
    reports::runReport(this, m_context, queries, report);
}

void TFGestaoRelatorios::BtAnaliseSemanalEstClick()
{
    reports::worksYearlyAnalysis(*this);
}

void TFGestaoRelatorios::BtAnaliseSegurancaClick()
{
    reports::safetyYearlyAnalysis(*this);
}

void TFGestaoRelatorios::BtSegMensalClick()
{
    reports::safety31DayReport(*this);
}

void TFGestaoRelatorios::runListing(reports::ListingBuilder build)
{
    // The name and date are fixed at the click, while the installation id is passed as a function
    // that the builder calls whenever it binds a query.
    runReport(build(queries, installationLabel(), QDate::currentDate(), [this] { return installationNow(); }));
}

void TFGestaoRelatorios::BtRelatVistoriasClick()
{
    runListing(reports::formsAndRoutesListing);
}

void TFGestaoRelatorios::BtListDefRotClick()
{
    runListing(reports::routeDefinitionListing);
}

void TFGestaoRelatorios::BtVistoriasCProbClick()
{
    runListing(reports::openProblemsListing);
}

void TFGestaoRelatorios::BtEquipamentosClick()
{
    runListing(reports::installationStateListing);
}

void TFGestaoRelatorios::BtVerifVistClick()
{
    // The chart and the reports share queries.MSEquip, so the chart is refused while a report is
    // running.
    if (m_reportRunning) {
        JanelaOK(this, QString::fromUtf8(kChartWaitsForReport));
        return;
    }
    const Installation chosen = m_context.chosenNow();
    // PAR_ID_INST is bound to the installation chosen now, and its name, after a leading blank,
    // completes the chart's title.
    Grafico->GraficoVistorias(queries.MSEquip, {{QStringLiteral("PAR_ID_INST"), chosen.id}},
                              QLatin1Char(' ') + chosen.name);
}
