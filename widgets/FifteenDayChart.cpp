#include "widgets/FifteenDayChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLinearGradient>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

// A category axis keeps one category per distinct text, but a weekday occurs
// two or three times in fifteen days: later occurrences get zero-width spaces,
// invisible on the axis.
QStringList distinctLabels(const ChartDays &days)
{
    QStringList labels;
    for (const ChartDay &d : days) {
        const auto repeats =
            std::count_if(labels.cbegin(), labels.cend(), [&](const QString &r) { return r.startsWith(d.label); });
        labels << d.label + QString(qsizetype(repeats), QChar(0x200B));
    }
    return labels;
}

// Counts are whole numbers: the value axis steps by 1, 2 or 5 times a power
// of ten, at most ten steps up to the largest count.
qint64 axisStep(qint64 largest)
{
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 m : {1, 2, 5}) {
            if (largest <= m * power * 10)
                return m * power;
        }
    }
}

}   // namespace

TGraficoVistorias::TGraficoVistorias(Definition definition, QWidget *parent)
    : QWidget(parent), LbTituloVist(new QLabel(this)), Grafico(new QChartView(this)),
      m_definition(std::move(definition)), m_bars(new QBarSet(QStringLiteral("realizado"))),
      m_xAxis(new QBarCategoryAxis), m_yAxis(new QValueAxis)
{
    setObjectName(QStringLiteral("GraficoVistorias"));
    LbTituloVist->setObjectName(QStringLiteral("LbTituloVist"));
    LbTituloVist->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    LbTituloVist->setText(m_definition.initialTitle);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LbTituloVist);
    layout->addWidget(Grafico, 1);

    // Green bars fading to yellow-green, partly transparent, each with its value.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(153, 204, 0, 180));
    gradient.setColorAt(1, QColor(0, 128, 0, 180));
    m_bars->setBrush(gradient);
    m_bars->setPen(QPen(QColor(0, 128, 0)));
    m_bars->setLabelColor(Qt::black);

    auto *series = new QStackedBarSeries;
    series->setName(QStringLiteral("Serie 0"));
    series->append(m_bars);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(18);   // whole counts, never in exponent form

    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("ChartPane 0"));
    chart->addSeries(series);
    chart->setTitle(m_definition.panelHeading);
    chart->legend()->hide();
    m_xAxis->setTitleText(m_definition.xAxisTitle);
    m_yAxis->setTitleText(m_definition.yAxisTitle);
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_yAxis->setTickType(QValueAxis::TicksDynamic);
    m_yAxis->setTickAnchor(0);
    m_yAxis->setTickInterval(1);
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    series->attachAxis(m_xAxis);
    series->attachAxis(m_yAxis);
    Grafico->setChart(chart);
    m_yAxis->setRange(0, 1);   // no bars until the first drawing
}

TGraficoVistorias::~TGraficoVistorias() = default;

void TGraficoVistorias::GraficoVistorias(db::Query &query, const CountParameters &parameters,
                                         const QString &titleSuffix)
{
    ChartDays days = buildDays(QDate::currentDate());
    LbTituloVist->setText(daysTitle(m_definition.title, days) + titleSuffix);
    countInspections(query, m_definition.countLines, parameters, days);
    m_days = days;
    draw();
}

// The fifteen values replace the old ones in one step, so the view repaints once.
void TGraficoVistorias::draw()
{
    QList<qreal> values;
    qint64 largest = 0;
    for (const ChartDay &d : m_days) {
        values << qreal(d.count);
        largest = std::max(largest, d.count);
    }
    m_xAxis->clear();
    m_xAxis->append(distinctLabels(m_days));
    m_bars->remove(0, m_bars->count());
    m_bars->append(values);
    // Bars grow from zero, so a day's bar is as high as its count.
    const qint64 step = axisStep(largest);
    m_yAxis->setTickInterval(qreal(step));
    m_yAxis->setRange(0, qreal(std::max(step, (largest + step - 1) / step * step)));
}

QList<qreal> TGraficoVistorias::values() const
{
    QList<qreal> list;
    for (int i = 0; i < m_bars->count(); ++i)
        list << m_bars->at(i);
    return list;
}

QStringList TGraficoVistorias::labels() const
{
    QStringList list = m_xAxis->categories();
    for (QString &label : list)
        label.remove(QChar(0x200B));
    return list;
}
