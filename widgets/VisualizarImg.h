#pragma once

#include "logic/WindowContext.h"

#include <QByteArray>
#include <QDialog>
#include <memory>

class QLabel;

namespace Ui {
class TFVisualizarImg;
}

// The photo viewer: shows one stored photograph and exports it, as it is
// stored (JPEG), to a file the user chooses. It frees itself when closed.
class TFVisualizarImg : public QDialog {
    Q_OBJECT
public:
    // Its heading shows the group (group mode) and the chooser's installation now.
    explicit TFVisualizarImg(const WindowContext &context, QWidget *parent = nullptr);
    ~TFVisualizarImg() override;

    // Loads the photograph (the stored bytes) into FotoGuardar.
    void loadPhoto(const QByteArray &photo);

    QLabel *FotoGuardar;

private:
    void FormCreate(const WindowContext &context);
    void BtExportarFotografiaClick();

    std::unique_ptr<Ui::TFVisualizarImg> ui;
    QByteArray m_photo;
};
