/*
 * Builds the self-deleting detail box whose OK button accepts it.
 */
#include "widgets/JanelaIdBombeiro.h"

TFIdBombeiro::TFIdBombeiro(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(BtOK, &QPushButton::clicked, this, &QDialog::accept);
}
