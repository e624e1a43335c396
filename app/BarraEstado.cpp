#include "app/BarraEstado.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

TBarraEstado::TBarraEstado(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    const QString textos[] = {
        QStringLiteral("OffLine"),
        QStringLiteral("Quelvorn"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("NUM"),
        QStringLiteral("CAPS"),
        QString(),
        QStringLiteral("Orvalk"),
    };
    const int larguras[] = {80, 90, 90, 80, 40, 50, 50, 400, 0};
    for (size_t i = 0; i < m_paineis.size(); ++i) {
        auto *painel = new QLabel(textos[i], this);
        painel->setObjectName(QStringLiteral("PainelEstado%1").arg(i));
        painel->setAlignment(Qt::AlignCenter);
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        if (larguras[i] > 0)
            painel->setMinimumWidth(larguras[i]);
        m_paineis[i] = painel;
        if (i == m_paineis.size() - 1)
            addPermanentWidget(painel, 1);
        else
            addWidget(painel);
    }
    m_paineis[0]->setStyleSheet(QStringLiteral("background-color: #2b2f36; color: white; font-weight: bold;"));
    m_paineis[1]->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    m_paineis[8]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_paineis[8]->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-style: italic;"));

    actualizarRelogio();
    auto *relogio = new QTimer(this);
    connect(relogio, &QTimer::timeout, this, &TBarraEstado::actualizarRelogio);
    relogio->start(1000);
}

void TBarraEstado::actualizarRelogio()
{
    const QDateTime agora = QDateTime::currentDateTime();
    m_paineis[2]->setText(agora.toString(QStringLiteral("dd.MM.yyyy")));
    m_paineis[3]->setText(agora.toString(QStringLiteral("hh:mm:ss")));
}
