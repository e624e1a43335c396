#include "equipment/PaginaGraficos.h"

#include "equipment/logic/ChartQueries.h"

#include <QChart>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>

namespace {

TGraficoVistorias::Definicao definicaoVistorias()
{
    TGraficoVistorias::Definicao d;
    d.tituloInicial = QStringLiteral("equipamentos vistoriados");
    d.titulo = QStringLiteral("Nº de equipamentos vistoriados entre ");
    d.linhasContagem = equipment::inspectedEquipmentLines();
    return d;
}

void adicionarFatia(QPieSeries *serie, qint64 valor, const QString &legenda, const QColor &cor)
{
    QPieSlice *fatia = serie->append(legenda, qreal(valor));
    fatia->setColor(cor);
    // An empty slice draws nothing, not even its edge.
    fatia->setPen(valor > 0 ? QPen(cor) : QPen(Qt::NoPen));
    fatia->setLabel(QString::number(valor));
    fatia->setLabelVisible(valor > 0);
    fatia->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    fatia->setLabelColor(Qt::white);
}

}   // namespace

TPaginaGraficos::TPaginaGraficos(const WindowContext &context, qint32 tipoEquip, db::Query *query, QWidget *parent)
    : QWidget(parent), cIdInstalacaoSel(context.installation.id), cTipoEquip(tipoEquip), MSQAux(query),
      cSerieValidade(new QPieSeries)
{
    setupUi(this);
    Grafico = new TGraficoVistorias(definicaoVistorias(), this);
    LayoutVistorias->addWidget(Grafico);

    auto *pie = new QChart;
    pie->addSeries(cSerieValidade);
    pie->setTitle(QStringLiteral("processos"));
    pie->legend()->hide();
    pie->setBackgroundBrush(QColor(166, 202, 240));
    cSerieValidade->setPieSize(0.8);
    AdvChartView1->setChart(pie);
    AdvChartView1->setRenderHint(QPainter::Antialiasing);
}

TPaginaGraficos::~TPaginaGraficos() = default;

void TPaginaGraficos::GraficoValidade()
{
    const equipment::ValidityCounts contagem =
        equipment::countValidity(*MSQAux, cIdInstalacaoSel, cTipoEquip, [] { return QDateTime::currentDateTime(); });
    LbValidadeOK->setText(QString::number(contagem.valid));
    LbVencimento->setText(QString::number(contagem.expired));
    cSerieValidade->clear();
    adicionarFatia(cSerieValidade, contagem.valid, QStringLiteral("Dentro da validade"), QColor(0, 128, 0));
    adicionarFatia(cSerieValidade, contagem.expired, QStringLiteral("Fora da validade"), QColor(255, 0, 0));
}

void TPaginaGraficos::GraficoVistorias()
{
    Grafico->GraficoVistorias(
        *MSQAux, {{QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel}, {QStringLiteral("PAR_TPEQJ"), cTipoEquip}});
}
