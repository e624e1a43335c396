#pragma once

#include <QWidget>
#include <memory>

class TFMain;
namespace Ui {
class TFAmbienteTrabalho;
}

// The work-environment panel: an MDI child with one large button per function
// of the system; each button asks the main window's menu dispatcher for its
// menu code's window. The service button shows service mode at the panel's
// creation. The panel is closed by its tab's close button, as every child is.
class TFAmbienteTrabalho : public QWidget {
    Q_OBJECT
public:
    explicit TFAmbienteTrabalho(TFMain &main);   // CriarForm
    ~TFAmbienteTrabalho() override;

private:
    std::unique_ptr<Ui::TFAmbienteTrabalho> ui;
};
