#include "widgets/JanelaCancelarProcesso.h"

#include "ui_JanelaCancelarProcesso.h"
#include "widgets/ErrorReport.h"

#include <QStyle>
#include <QTimer>

TFJanelaCancelarProcesso *FJanelaCancelarProcesso = nullptr;
bool cProcessoCancelado = false;

TFJanelaCancelarProcesso::TFJanelaCancelarProcesso(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::TFJanelaCancelarProcesso>()), TimerJanela(new QTimer(this))
{
    ui->setupUi(this);
    LbIndex = ui->LbIndex;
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
