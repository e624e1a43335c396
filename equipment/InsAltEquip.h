#pragma once

#include "logic/WindowContext.h"
#include "ui_InsAltEquip.h"

#include <QDialog>

class QButtonGroup;

// The modal equipment editor. It only collects and validates the values and
// answers 6 ("Gravar") or 7 ("Cancelar"); the equipment window writes the record.
class TFInsAltEquip : public QDialog, public Ui::InsAltEquip {
    Q_OBJECT
public:
    // The level edit is shown for extinguishers (type 1) only; the heading
    // shows the installation the chooser holds at this moment.
    TFInsAltEquip(const WindowContext &context, quint16 pTipoEquip, QWidget *owner = nullptr);

    // "Estado": 0 not active, 1 active (-1 when none is chosen).
    int active() const;
    void setActivoEq(int value);

    // Shown when no day is known: the picker's first day, drawn blank.
    static QDate noDay();

public slots:
    void BtGravarClick();

private:
    QButtonGroup *m_active;
};
