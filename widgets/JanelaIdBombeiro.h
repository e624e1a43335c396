#pragma once

#include "ui_JanelaIdBombeiro.h"

#include <QDialog>

// The inspection-detail box of a double-clicked answer row: the caller fills
// the three value labels and shows it modally; it frees itself when closed.
class TFIdBombeiro : public QDialog, public Ui::TFIdBombeiro {
    Q_OBJECT
public:
    explicit TFIdBombeiro(QWidget *parent = nullptr);
};
