#pragma once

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
    explicit TFVisualizarImg(QWidget *parent = nullptr);
    ~TFVisualizarImg() override;

    // Loads the photograph (the stored bytes) into FotoGuardar.
    void CarregarFotografia(const QByteArray &fotografia);

    QLabel *FotoGuardar;

private:
    void FormCreate();
    void BtExportarFotografiaClick();

    std::unique_ptr<Ui::TFVisualizarImg> ui;
    QByteArray cFotografia;
};
