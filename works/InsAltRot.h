#pragma once

#include "logic/WindowContext.h"
#include "ui_InsAltRot.h"

#include <QDialog>

class StateChoice;

// The route editor. It only validates and answers 6 ("Gravar") or 7
// ("Cancelar"); the configuration window writes the route.
class TFInsAltRot : public QDialog, public Ui::InsAltRot {
    Q_OBJECT
public:
    // The heading shows the installation the chooser holds at this moment.
    explicit TFInsAltRot(const WindowContext &context, QWidget *owner = nullptr);

    // RGActivoRt: 0 "não activo", 1 "activo".
    int activoRt() const;
    void setActivoRt(int item);

public slots:
    void BtGravarClick();

private:
    StateChoice *m_state;
};
