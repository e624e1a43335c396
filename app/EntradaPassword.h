#pragma once

#include "logic/Session.h"
#include "logic/WindowContext.h"
#include "ui_EntradaPassword.h"

#include <QDialog>
#include <memory>

class QTimer;
class Settings;
namespace db {
class Query;
}

// The login window: picks a user of the workstation's scope and checks the
// typed password. Answers 6 when the login succeeded (a user's login stamped,
// or service mode raised) and 2 when cancelled. It frees itself when it closes.
// It starts from the desk's session and tells each change of it: service mode
// is decided at every attempt, the user only by a login that succeeds.
class TFEntradaPassword : public QDialog, public Ui::TFEntradaPassword {
    Q_OBJECT
public:
    // CriarForm: fills the user list of the scope of `context`.
    TFEntradaPassword(QWidget *parent, const WindowContext &context, const Settings *settings, const Session &session);
    ~TFEntradaPassword() override;

signals:
    void sessionChanged(const Session &session);

public slots:
    void reject() override;   // Escape cancels like the cancel button

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BtValidarPasswordClick();
    void EdPasswordKeyPress(int key);
    void BtCancelarJanelaClick();
    void TimerPassWordTimer();
    void setPasswordColour(const QColor &colour);
    // Stamps the current user row's DataEntrada and records the user in the
    // session; false (the failure reported) when the row cannot be written.
    bool stampLogin(db::Query &q);

    const Settings *m_settings;
    Session m_session;
    std::unique_ptr<db::Query> MSQUtilizadores;
    QTimer *TimerPassWord;
};
