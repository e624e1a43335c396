#pragma once

#include <QDialog>
#include <memory>

class QTimer;
class TFMain;
namespace db {
class Query;
}
namespace Ui {
class TFEntradaPassword;
}

// The login window: picks a user of the workstation's scope and checks the
// typed password. Answers 6 when the login succeeded (the user is recorded in
// the main window, or service mode raised) and 2 when cancelled. It frees
// itself when it closes. The main window is the only one it reads and writes.
class TFEntradaPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFEntradaPassword(TFMain &main);   // CriarForm: fills the user list
    ~TFEntradaPassword() override;

public slots:
    void reject() override;   // Escape cancels like the cancel button

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BtValidarPasswordClick();
    void EdPasswordKeyPress(int key);
    void BtCancelarJanelaClick();
    void TimerPassWordTimer();
    void CorPassword(const QColor &colour);
    // Stamps the current user row's DataEntrada and records the user in the
    // main window; false (the failure reported) when the row cannot be written.
    bool CarimbarEntrada(db::Query &q);

    TFMain &cMain;
    std::unique_ptr<Ui::TFEntradaPassword> ui;
    std::unique_ptr<db::Query> MSQUtilizadores;
    QTimer *TimerPassWord;
};
