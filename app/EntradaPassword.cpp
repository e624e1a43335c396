#include "app/EntradaPassword.h"

#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "logic/ScopeSql.h"
#include "logic/Settings.h"
#include "widgets/ErrorReport.h"
#include "widgets/Modal.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

TFEntradaPassword::TFEntradaPassword(QWidget *parent, const WindowContext &context, const Settings *settings,
                                     const Session &session)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_settings(settings), m_session(session),
      MSQUtilizadores(std::make_unique<db::Query>()), TimerPassWord(new QTimer(this))
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ImagemBtFechar->setIcon(style()->standardIcon(QStyle::SP_TabCloseButton));
    EdPassword->installEventFilter(this);

    connect(BtValidarPassword, &QPushButton::clicked, this,
            errors::guarded(this, &TFEntradaPassword::BtValidarPasswordClick));
    connect(BtCancelar, &QPushButton::clicked, this, errors::guarded(this, &TFEntradaPassword::BtCancelarJanelaClick));
    connect(ImagemBtFechar, &QToolButton::clicked, this,
            errors::guarded(this, &TFEntradaPassword::BtCancelarJanelaClick));
    // Once a name is chosen, typing goes on in the password.
    connect(CBNomeUtiliz, &QComboBox::activated, EdPassword, qOverload<>(&QWidget::setFocus));
    connect(TimerPassWord, &QTimer::timeout, this, errors::guarded(this, &TFEntradaPassword::TimerPassWordTimer));
    TimerPassWord->start(1000);
    TimerPassWordTimer();   // the clock shows the time from the start, not its design text

    MSQUtilizadores->setConnection(context.connection);
    LbVersao->setText(QStringLiteral("Versão 6.3.1r 2015.05.29"));
    db::Query &q = *MSQUtilizadores;
    sqllines::reopen(q, scopesql::loginUsersSql(context.groupMode, context.groupId, context.installation.id));
    CBNomeUtiliz->clear();
    for (int row = 0; row < q.recordCount(); ++row)
        CBNomeUtiliz->addItem(q.value(row, QStringLiteral("NomeUtilizador")).toString());
    CBNomeUtiliz->setCurrentIndex(0);
    EdPassword->setFocus();   // the first user is chosen: what is typed is the password
}

TFEntradaPassword::~TFEntradaPassword() = default;

void TFEntradaPassword::BtValidarPasswordClick()
{
    db::Query &q = *MSQUtilizadores;
    // Whatever happens below (a database error too), the window stays usable.
    BtValidarPassword->setEnabled(false);
    const auto reenable = qScopeGuard([this] { BtValidarPassword->setEnabled(true); });
    q.refresh();   // changes made since the window opened count
    m_session.serviceMode = false;
    const QString name = CBNomeUtiliz->currentText();
    const QString password = EdPassword->text();
    // The service password writes nothing: it counts even where the user's
    // login stamp cannot be written (a read-only database).
    const bool serviceLogin = m_settings && m_settings->verifyServicePassword(password);
    bool accepted = false;
    for (int row = 0; row < q.recordCount(); ++row) {
        // Names compare with case; passwords in any case, through their stored hash.
        if (q.value(row, QStringLiteral("NomeUtilizador")).toString() != name
            || !passwordhash::verify(q.value(row, QStringLiteral("Password")).toString(), password))
            continue;
        q.moveTo(row);
        accepted = stampLogin(q);
        break;
    }
    if (serviceLogin) {
        m_session.serviceMode = true;
        accepted = true;
    }
    // The desk learns the outcome of every attempt, a failed one too.
    emit sessionChanged(m_session);
    if (!accepted) {
        setPasswordColour(Qt::red);
        return;
    }
    done(modal::Yes);
}

bool TFEntradaPassword::stampLogin(db::Query &q)
{
    try {
        q.edit();
        q.setValue(QStringLiteral("DataEntrada"), QDateTime::currentDateTime());
        q.post();
    } catch (const db::DbError &e) {
        // Reported here, once; the row goes back to what it was so that the
        // next attempt can read the list again.
        q.cancel();
        errors::report(this, e.text(), e.detail());
        return false;
    }
    m_session.userId = static_cast<qint32>(q.asInt(QStringLiteral("IdRegUtiliz")));
    m_session.administrator = q.asInt(QStringLiteral("Estado")) == 2;
    return true;
}

bool TFEntradaPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        errors::guard(this, [&] { EdPasswordKeyPress(key); });
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFEntradaPassword::EdPasswordKeyPress(int key)
{
    setPasswordColour(Qt::black);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BtValidarPasswordClick();
}

void TFEntradaPassword::setPasswordColour(const QColor &colour)
{
    QPalette palette = EdPassword->palette();
    palette.setColor(QPalette::Text, colour);
    EdPassword->setPalette(palette);
}

void TFEntradaPassword::BtCancelarJanelaClick()
{
    done(modal::Cancel);
}

void TFEntradaPassword::reject()
{
    BtCancelarJanelaClick();
}

void TFEntradaPassword::TimerPassWordTimer()
{
    LbHoraData->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}
