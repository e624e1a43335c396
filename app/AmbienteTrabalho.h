#pragma once

#include "ui_AmbienteTrabalho.h"

#include <QWidget>

// The work-environment panel: an MDI child with one large button per function
// of the system; each button tells its menu code, which the main window turns
// into its window. The service button shows service mode at the panel's
// creation. The panel is closed by its tab's close button, as every child is.
class TFAmbienteTrabalho : public QWidget, public Ui::TFAmbienteTrabalho {
    Q_OBJECT
public:
    TFAmbienteTrabalho(QWidget *parent, bool serviceMode);   // CriarForm

signals:
    void menuChosen(quint16 code);
    void exitChosen();   // the exit button: the program ends
};
