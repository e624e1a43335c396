#include "widgets/VisualizarImg.h"

#include "logic/PhotoImage.h"
#include "widgets/ErrorReport.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"

#include <QDateTime>
#include <QFile>
#include <QPixmap>
#include <QSaveFile>
#include <stdexcept>

TFVisualizarImg::TFVisualizarImg(const WindowContext &context, QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(BtExportarFotografia, &QPushButton::clicked, this,
            errors::guarded(this, &TFVisualizarImg::BtExportarFotografiaClick));
    connect(BtPainelCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(BtFechar, &QToolButton::clicked, this, &QDialog::close);
    FormCreate(context);
}

void TFVisualizarImg::FormCreate(const WindowContext &context)
{
    if (context.groupMode) {
        LbGrupo->setText(context.groupName);
        LbGrupo->show();
    }
    LbInstalacao->setText(context.chosenNow().name);
}

void TFVisualizarImg::CarregarFotografia(const QByteArray &fotografia)
{
    cFotografia = fotografia;
    FotoGuardar->setPixmap(QPixmap::fromImage(photo::decode(fotografia, FotoGuardar->size()).image));
}

void TFVisualizarImg::BtExportarFotografiaClick()
{
    if (cFotografia.isEmpty())
        return;
    const QString proposto =
        QStringLiteral("Foto_") + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"));
    const QString ficheiro = modal::saveFileName(this, proposto, QStringLiteral("jpg (*.jpg)"), QStringLiteral("jpg"));
    if (ficheiro.isEmpty())
        return;
    if (QFile::exists(ficheiro)) {
        if (JanelaSimNao(this, QStringLiteral("Apagar ficheiro existente ?")) != modal::Yes)
            return;
        if (!QFile::remove(ficheiro)) {
            plainMessage(this,
                         QStringLiteral("Ficheiro não pode ser apagado. Verifique atributos ou se está aberto..."));
            return;
        }
    }
    QSaveFile file(ficheiro);
    if (!file.open(QIODevice::WriteOnly) || file.write(cFotografia) != cFotografia.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(ficheiro, file.errorString()).toStdString());
}
