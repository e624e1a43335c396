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
    : QWidget(parent), LbTituloVist(new QLabel(this)), Grafico(new QChartView(this)), cDefinicao(std::move(definition)),
      cBarras(new QBarSet(QStringLiteral("realizado"))), cEixoX(new QBarCategoryAxis), cEixoY(new QValueAxis)
{
    setObjectName(QStringLiteral("GraficoVistorias"));
    LbTituloVist->setObjectName(QStringLiteral("LbTituloVist"));
    LbTituloVist->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    LbTituloVist->setText(cDefinicao.initialTitle);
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
    cBarras->setBrush(gradient);
    cBarras->setPen(QPen(QColor(0, 128, 0)));
    cBarras->setLabelColor(Qt::black);

    auto *series = new QStackedBarSeries;
    series->setName(QStringLiteral("Serie 0"));
    series->append(cBarras);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(18);   // whole counts, never in exponent form

    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("ChartPane 0"));
    chart->addSeries(series);
    chart->setTitle(cDefinicao.panelHeading);
    chart->legend()->hide();
    cEixoX->setTitleText(cDefinicao.xAxisTitle);
    cEixoY->setTitleText(cDefinicao.yAxisTitle);
    cEixoY->setLabelFormat(QStringLiteral("%.0f"));
    cEixoY->setTickType(QValueAxis::TicksDynamic);
    cEixoY->setTickAnchor(0);
    cEixoY->setTickInterval(1);
    chart->addAxis(cEixoX, Qt::AlignBottom);
    chart->addAxis(cEixoY, Qt::AlignLeft);
    series->attachAxis(cEixoX);
    series->attachAxis(cEixoY);
    Grafico->setChart(chart);
    cEixoY->setRange(0, 1);   // no bars until the first drawing
}

TGraficoVistorias::~TGraficoVistorias() = default;

void TGraficoVistorias::GraficoVistorias(db::Query &query, const CountParameters &parameters,
                                         const QString &titleSuffix)
{
    ChartDays days = buildDays(QDate::currentDate());
    LbTituloVist->setText(daysTitle(cDefinicao.title, days) + titleSuffix);
    countInspections(query, cDefinicao.countLines, parameters, days);
    cDias = days;
    draw();
}

// The fifteen values replace the old ones in one step, so the view repaints once.
void TGraficoVistorias::draw()
{
    QList<qreal> values;
    qint64 largest = 0;
    for (const ChartDay &d : cDias) {
        values << qreal(d.count);
        largest = std::max(largest, d.count);
    }
    cEixoX->clear();
    cEixoX->append(distinctLabels(cDias));
    cBarras->remove(0, cBarras->count());
    cBarras->append(values);
    // Bars grow from zero, so a day's bar is as high as its count.
    const qint64 step = axisStep(largest);
    cEixoY->setTickInterval(qreal(step));
    cEixoY->setRange(0, qreal(std::max(step, (largest + step - 1) / step * step)));
}

QList<qreal> TGraficoVistorias::values() const
{
    QList<qreal> list;
    for (int i = 0; i < cBarras->count(); ++i)
        list << cBarras->at(i);
    return list;
}

QStringList TGraficoVistorias::labels() const
{
    QStringList list = cEixoX->categories();
    for (QString &label : list)
        label.remove(QChar(0x200B));
    return list;
}
