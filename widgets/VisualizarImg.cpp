/*
 * Shows one stored photograph in FotoGuardar and writes its stored bytes, unchanged, to a file the
 * user picks. loadPhoto keeps the bytes in m_photo, and the export handler reads them from there,
 * so exporting before a photo is loaded does nothing. A failed write is thrown and reaches the
 * guard wrapped around the click handler.
 */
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

void TFVisualizarImg::loadPhoto(const QByteArray &photo)
{
    m_photo = photo;
    // decode is given the label's size at load time, while m_photo keeps the original bytes for
    // export.
    FotoGuardar->setPixmap(QPixmap::fromImage(photo::decode(photo, FotoGuardar->size()).image));
}

void TFVisualizarImg::BtExportarFotografiaClick()
{
    if (m_photo.isEmpty())
        return;
    // The proposed name is Foto_ followed by day, month, year, hour, minute and second, digits
    // only.
    const QString proposed =
        QStringLiteral("Foto_") + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"));
    const QString path = modal::saveFileName(this, proposed, QStringLiteral("jpg (*.jpg)"), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    // An existing file is removed only after the user agrees; a refusal or a failed removal ends
    // the export without writing.
    if (QFile::exists(path)) {
        if (JanelaSimNao(this, QStringLiteral("Apagar ficheiro existente ?")) != modal::Yes)
            return;
        if (!QFile::remove(path)) {
            plainMessage(this,
                         QStringLiteral("Ficheiro não pode ser apagado. Verifique atributos ou se está aberto..."));
            return;
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial photo at path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_photo) != m_photo.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()).toStdString());
}
