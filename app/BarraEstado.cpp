/*
 * Builds the status bar's nine sunken, centred label panels from the parallel text and width
 * tables, keeps them in m_panels for panel() to hand out, and refreshes the date and time panels
 * from a one-second timer.
 */
#include "app/BarraEstado.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

TBarraEstado::TBarraEstado(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    const QString texts[] = {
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
    const int widths[] = {80, 90, 90, 80, 40, 50, 50, 400, 0};
    // m_panels.size() is 9, so texts and widths must each keep nine entries or the loop reads past
    // their ends.
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto *panel = new QLabel(texts[i], this);
        panel->setObjectName(QStringLiteral("PainelEstado%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // A width of 0 sets no minimum; only the last panel has it, and as a permanent widget with
        // stretch 1 it takes whatever space the others leave.
        if (widths[i] > 0)
            panel->setMinimumWidth(widths[i]);
        m_panels[i] = panel;
        if (i == m_panels.size() - 1)
            addPermanentWidget(panel, 1);
        else
            addWidget(panel);
    }
    m_panels[0]->setStyleSheet(QStringLiteral("background-color: #2b2f36; color: white; font-weight: bold;"));
    m_panels[1]->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    m_panels[8]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_panels[8]->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-style: italic;"));

    // Called once before the timer starts so the date and time show at once instead of staying
    // empty for the first second.
    updateClock();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &TBarraEstado::updateClock);
    clock->start(1000);
}

void TBarraEstado::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[2]->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    m_panels[3]->setText(now.toString(QStringLiteral("hh:mm:ss")));
}
