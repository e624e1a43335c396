#pragma once

#include "ui_JanelaAguProcess.h"

#include <QDialog>

// The waiting window without buttons: its caller shows it (not modally),
// repaints it, does its database work, then hides and frees it.
class TFJanelaAguProcess : public QDialog, public Ui::TFJanelaAguProcess {
    Q_OBJECT
public:
    explicit TFJanelaAguProcess(QWidget *parent = nullptr);
};
