#pragma once

#include "logic/WindowContext.h"
#include "ui_VisualizarImg.h"

#include <QByteArray>
#include <QDialog>

// The photo viewer: shows one stored photograph and exports it, as it is
// stored (JPEG), to a file the user chooses. It frees itself when closed.
class TFVisualizarImg : public QDialog, public Ui::TFVisualizarImg {
    Q_OBJECT
public:
    // Its heading shows the group (group mode) and the chooser's installation now.
    explicit TFVisualizarImg(const WindowContext &context, QWidget *parent = nullptr);

    // Loads the photograph (the stored bytes) into FotoGuardar.
    void loadPhoto(const QByteArray &photo);

private:
    void FormCreate(const WindowContext &context);
    void BtExportarFotografiaClick();

    QByteArray m_photo;
};
