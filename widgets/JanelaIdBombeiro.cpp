#include "widgets/JanelaIdBombeiro.h"

#include "ui_JanelaIdBombeiro.h"

TFIdBombeiro::TFIdBombeiro(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFIdBombeiro>())
{
    ui->setupUi(this);
    LbIdUser = ui->LbIdUser;
    LbQuestao = ui->LbQuestao;
    LbResposta = ui->LbResposta;
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->BtOK, &QPushButton::clicked, this, &QDialog::accept);
}

TFIdBombeiro::~TFIdBombeiro() = default;
