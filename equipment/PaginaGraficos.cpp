/*
 * Builds the equipment window's charts page: a pie of valid against expired validity records, with
 * the two counts beside it, and the 15-day inspection chart. Both run their statements on the
 * auxiliary query the window lends. The constructor lays out both charts once. GraficoValidade and
 * GraficoVistorias only refill them, using the installation id and equipment type fixed at
 * construction. The pie keeps a single series that each redraw empties and refills.
 */
#include "equipment/PaginaGraficos.h"

#include "equipment/logic/ChartQueries.h"

#include <QChart>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>

namespace {

// Gives the 15-day chart its initial title, its title prefix and the count statement grouped by
// last-inspection moment. The parameters are bound later, by GraficoVistorias.
TGraficoVistorias::Definition inspectionChartDefinition()
{
    TGraficoVistorias::Definition d;
    d.initialTitle = QStringLiteral("equipamentos vistoriados");
    d.title = QStringLiteral("Nº de equipamentos vistoriados entre ");
    d.countLines = equipment::inspectedEquipmentLines();
    return d;
}

void addSlice(QPieSeries *series, qint64 value, const QString &caption, const QColor &colour)
{
    QPieSlice *slice = series->append(caption, qreal(value));
    slice->setColor(colour);
    // An empty slice draws nothing, not even its edge.
    slice->setPen(value > 0 ? QPen(colour) : QPen(Qt::NoPen));
    slice->setLabel(QString::number(value));
    // A zero count gets no label, so when one side is empty the pie shows only the other number.
    slice->setLabelVisible(value > 0);
    slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    slice->setLabelColor(Qt::white);
}

}   // namespace

TPaginaGraficos::TPaginaGraficos(const WindowContext &context, qint32 equipType, db::Query *query, QWidget *parent)
    : QWidget(parent), cIdInstalacaoSel(context.installation.id), m_equipType(equipType), MSQAux(query),
      m_validitySeries(new QPieSeries)
{
    setupUi(this);
    Grafico = new TGraficoVistorias(inspectionChartDefinition(), this);
    LayoutVistorias->addWidget(Grafico);

    auto *pie = new QChart;
    // The chart takes the series here, so the constructor's new QPieSeries is owned by the chart
    // and never deleted by the page.
    pie->addSeries(m_validitySeries);
    pie->setTitle(QStringLiteral("processos"));
    pie->legend()->hide();
    pie->setBackgroundBrush(QColor(166, 202, 240));
    m_validitySeries->setPieSize(0.8);
    AdvChartView1->setChart(pie);
    AdvChartView1->setRenderHint(QPainter::Antialiasing);
}

TPaginaGraficos::~TPaginaGraficos() = default;

void TPaginaGraficos::GraficoValidade()
{
    const equipment::ValidityCounts count =
        equipment::countValidity(*MSQAux, cIdInstalacaoSel, m_equipType, [] { return QDateTime::currentDateTime(); });
    LbValidadeOK->setText(QString::number(count.valid));
    LbVencimento->setText(QString::number(count.expired));
    // Clearing first keeps the series at exactly two slices, valid then expired, which is the
    // order validitySeries() promises.
    m_validitySeries->clear();
    addSlice(m_validitySeries, count.valid, QStringLiteral("Dentro da validade"), QColor(0, 128, 0));
    addSlice(m_validitySeries, count.expired, QStringLiteral("Fora da validade"), QColor(255, 0, 0));
}

void TPaginaGraficos::GraficoVistorias()
{
    // Only the installation and the window's type are bound here. PAR_DT_INI and PAR_DT_FIM of the
    // statement are left to the chart.
    Grafico->GraficoVistorias(
        *MSQAux, {{QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel}, {QStringLiteral("PAR_TPEQJ"), m_equipType}});
}
