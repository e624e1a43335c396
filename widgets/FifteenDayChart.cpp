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
QStringList rotulosDistintos(const TDiasVistorias &dias)
{
    QStringList rotulos;
    for (const TDiaVistorias &d : dias) {
        const auto repetidos =
            std::count_if(rotulos.cbegin(), rotulos.cend(), [&](const QString &r) { return r.startsWith(d.DsTxt); });
        rotulos << d.DsTxt + QString(qsizetype(repetidos), QChar(0x200B));
    }
    return rotulos;
}

// Counts are whole numbers: the value axis steps by 1, 2 or 5 times a power
// of ten, at most ten steps up to the largest count.
qint64 passoEixo(qint64 maior)
{
    for (qint64 potencia = 1;; potencia *= 10) {
        for (const qint64 m : {1, 2, 5}) {
            if (maior <= m * potencia * 10)
                return m * potencia;
        }
    }
}

}   // namespace

TGraficoVistorias::TGraficoVistorias(Definicao definicao, QWidget *parent)
    : QWidget(parent), LbTituloVist(new QLabel(this)), Grafico(new QChartView(this)), cDefinicao(std::move(definicao)),
      cBarras(new QBarSet(QStringLiteral("realizado"))), cEixoX(new QBarCategoryAxis), cEixoY(new QValueAxis)
{
    setObjectName(QStringLiteral("GraficoVistorias"));
    LbTituloVist->setObjectName(QStringLiteral("LbTituloVist"));
    LbTituloVist->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    LbTituloVist->setText(cDefinicao.tituloInicial);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LbTituloVist);
    layout->addWidget(Grafico, 1);

    // Green bars fading to yellow-green, partly transparent, each with its value.
    QLinearGradient gradiente(0, 0, 0, 1);
    gradiente.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradiente.setColorAt(0, QColor(153, 204, 0, 180));
    gradiente.setColorAt(1, QColor(0, 128, 0, 180));
    cBarras->setBrush(gradiente);
    cBarras->setPen(QPen(QColor(0, 128, 0)));
    cBarras->setLabelColor(Qt::black);

    auto *serie = new QStackedBarSeries;
    serie->setName(QStringLiteral("Serie 0"));
    serie->append(cBarras);
    serie->setBarWidth(0.7);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    serie->setLabelsPrecision(18);   // whole counts, never in exponent form

    auto *grafico = new QChart;
    grafico->setObjectName(QStringLiteral("ChartPane 0"));
    grafico->addSeries(serie);
    grafico->setTitle(cDefinicao.tituloPainel);
    grafico->legend()->hide();
    cEixoX->setTitleText(cDefinicao.textoEixoX);
    cEixoY->setTitleText(cDefinicao.textoEixoY);
    cEixoY->setLabelFormat(QStringLiteral("%.0f"));
    cEixoY->setTickType(QValueAxis::TicksDynamic);
    cEixoY->setTickAnchor(0);
    cEixoY->setTickInterval(1);
    grafico->addAxis(cEixoX, Qt::AlignBottom);
    grafico->addAxis(cEixoY, Qt::AlignLeft);
    serie->attachAxis(cEixoX);
    serie->attachAxis(cEixoY);
    Grafico->setChart(grafico);
    cEixoY->setRange(0, 1);   // no bars until the first drawing
}

TGraficoVistorias::~TGraficoVistorias() = default;

void TGraficoVistorias::GraficoVistorias(db::Query &consulta, const ParametrosContagem &parametros,
                                         const QString &sufixoTitulo)
{
    TDiasVistorias dias = construirDias(QDate::currentDate());
    LbTituloVist->setText(tituloDias(cDefinicao.titulo, dias) + sufixoTitulo);
    contarVistorias(consulta, cDefinicao.linhasContagem, parametros, dias);
    cDias = dias;
    desenhar();
}

// The fifteen values replace the old ones in one step, so the view repaints once.
void TGraficoVistorias::desenhar()
{
    QList<qreal> valores;
    qint64 maior = 0;
    for (const TDiaVistorias &d : cDias) {
        valores << qreal(d.Vistoriado);
        maior = std::max(maior, d.Vistoriado);
    }
    cEixoX->clear();
    cEixoX->append(rotulosDistintos(cDias));
    cBarras->remove(0, cBarras->count());
    cBarras->append(valores);
    // Bars grow from zero, so a day's bar is as high as its count.
    const qint64 passo = passoEixo(maior);
    cEixoY->setTickInterval(qreal(passo));
    cEixoY->setRange(0, qreal(std::max(passo, (maior + passo - 1) / passo * passo)));
}

QList<qreal> TGraficoVistorias::valores() const
{
    QList<qreal> lista;
    for (int i = 0; i < cBarras->count(); ++i)
        lista << cBarras->at(i);
    return lista;
}

QStringList TGraficoVistorias::rotulos() const
{
    QStringList lista = cEixoX->categories();
    for (QString &rotulo : lista)
        rotulo.remove(QChar(0x200B));
    return lista;
}
