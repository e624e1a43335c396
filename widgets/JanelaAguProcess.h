#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFJanelaAguProcess;
}

// The waiting window without buttons: its caller shows it (not modally),
// repaints it, does its database work, then hides and frees it.
class TFJanelaAguProcess : public QDialog {
    Q_OBJECT
public:
    explicit TFJanelaAguProcess(QWidget *parent = nullptr);
    ~TFJanelaAguProcess() override;

private:
    std::unique_ptr<Ui::TFJanelaAguProcess> ui;
};
