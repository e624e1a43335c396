#include "widgets/JanelaCancelarProcesso.h"

#include "ui_JanelaCancelarProcesso.h"
#include "widgets/ErrorReport.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QStyle>
#include <QTimer>
#include <limits>

TFJanelaCancelarProcesso *FJanelaCancelarProcesso = nullptr;
bool cProcessoCancelado = false;

namespace {

std::function<qint64()> &progressClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 now()
{
    if (progressClock())
        return progressClock()();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

}   // namespace

void TFJanelaCancelarProcesso::setClock(std::function<qint64()> clock)
{
    progressClock() = std::move(clock);
}

TFJanelaCancelarProcesso::TFJanelaCancelarProcesso(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::TFJanelaCancelarProcesso>()), TimerJanela(new QTimer(this)),
      m_paintedAt(std::numeric_limits<qint64>::min() / 2)
{
    ui->setupUi(this);
    LbIndex = ui->LbIndex;
    // The window has a fixed size, and so has the label in it: a new text
    // then repaints the label without laying the window out again.
    layout()->activate();
    LbIndex->setFixedSize(LbIndex->size());
    ui->Imagem->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48));
    ui->BtCancelarProcesso->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cProcessoCancelado = false;
    TimerJanela->setObjectName(QStringLiteral("TimerJanela"));

    connect(ui->BtCancelarProcesso, &QToolButton::clicked, this,
            errors::guarded(this, &TFJanelaCancelarProcesso::BtCancelarProcessoClick));
    connect(TimerJanela, &QTimer::timeout, this, errors::guarded(this, &TFJanelaCancelarProcesso::TimerJanelaTimer));
    TimerJanela->start(1000);
}

TFJanelaCancelarProcesso::~TFJanelaCancelarProcesso() = default;

void TFJanelaCancelarProcesso::showProgress(const QString &text)
{
    const qint64 moment = now();
    const bool paint = moment - m_paintedAt >= kPaintIntervalMs;
    if (paint)
        m_paintedAt = moment;
    LbIndex->setUpdatesEnabled(paint);   // enabling it repaints the label
    LbIndex->setText(text);
}

void TFJanelaCancelarProcesso::TimerJanelaTimer()
{
    const int position = ui->AdvEstadoProcesso->position() + 5;
    ui->AdvEstadoProcesso->setPosition(position >= 90 ? 5 : position);
}

void TFJanelaCancelarProcesso::BtCancelarProcessoClick()
{
    cProcessoCancelado = true;
    TimerJanela->stop();
    hide();
}
