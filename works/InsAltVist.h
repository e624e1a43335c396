#pragma once

#include "logic/WindowContext.h"
#include "ui_InsAltVist.h"

#include <QDialog>

class StateChoice;

// The inspection-form editor. It only validates and answers 6 ("Gravar") or 7
// ("Cancelar"); the configuration window writes the form.
class TFInsAltVist : public QDialog, public Ui::InsAltVist {
    Q_OBJECT
public:
    // The heading shows the installation the chooser holds at this moment.
    explicit TFInsAltVist(const WindowContext &context, QWidget *owner = nullptr);

    // RGActivaVst: 0 "não activa", 1 "activa".
    int activaVst() const;
    void setActivaVst(int item);

public slots:
    void BtGravarClick();

private:
    StateChoice *m_state;
};
