#include "widgets/JanelaPerguntaSimNao.h"

#include "ui_JanelaPerguntaSimNao.h"
#include "widgets/Modal.h"

TFJanelaPerguntaSimNao::TFJanelaPerguntaSimNao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TFJanelaPerguntaSimNao>())
{
    ui->setupUi(this);
    Msg = ui->Msg;
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->BtSim, &QPushButton::clicked, this, [this] { done(modal::Yes); });
    connect(ui->BtNao, &QPushButton::clicked, this, [this] { done(modal::No); });
}

TFJanelaPerguntaSimNao::~TFJanelaPerguntaSimNao() = default;
