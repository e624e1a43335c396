#include "widgets/JanelaAguProcess.h"

#include "ui_JanelaAguProcess.h"

#include <QStyle>

TFJanelaAguProcess::TFJanelaAguProcess(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TFJanelaAguProcess>())
{
    ui->setupUi(this);
    ui->Imagem->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48));
}

TFJanelaAguProcess::~TFJanelaAguProcess() = default;
