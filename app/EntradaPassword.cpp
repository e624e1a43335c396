#include "app/EntradaPassword.h"

#include "app/Main.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "logic/ScopeSql.h"
#include "logic/Settings.h"
#include "ui_EntradaPassword.h"
#include "widgets/ErrorReport.h"
#include "widgets/Modal.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

TFEntradaPassword::TFEntradaPassword(TFMain &main)
    : QDialog(&main, Qt::Dialog | Qt::FramelessWindowHint), cMain(main), ui(std::make_unique<Ui::TFEntradaPassword>()),
      MSQUtilizadores(std::make_unique<db::Query>()), TimerPassWord(new QTimer(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->ImagemBtFechar->setIcon(style()->standardIcon(QStyle::SP_TabCloseButton));
    ui->EdPassword->installEventFilter(this);

    connect(ui->BtValidarPassword, &QPushButton::clicked, this,
            errors::guarded(this, &TFEntradaPassword::BtValidarPasswordClick));
    connect(ui->BtCancelar, &QPushButton::clicked, this,
            errors::guarded(this, &TFEntradaPassword::BtCancelarJanelaClick));
    connect(ui->ImagemBtFechar, &QToolButton::clicked, this,
            errors::guarded(this, &TFEntradaPassword::BtCancelarJanelaClick));
    connect(TimerPassWord, &QTimer::timeout, this, errors::guarded(this, &TFEntradaPassword::TimerPassWordTimer));
    TimerPassWord->start(1000);

    MSQUtilizadores->setConnection(cMain.MSLigacaoBD);
    ui->LbVersao->setText(QStringLiteral("Versão 6.3.1r 2015.05.29"));
    db::Query &q = *MSQUtilizadores;
    sqllines::reopen(q, scopesql::loginUsersSql(cMain.cModoGrupo, cMain.cIdGrupo, cMain.currentInstallationId()));
    ui->CBNomeUtiliz->clear();
    for (int row = 0; row < q.recordCount(); ++row)
        ui->CBNomeUtiliz->addItem(q.value(row, QStringLiteral("NomeUtilizador")).toString());
    ui->CBNomeUtiliz->setCurrentIndex(0);
}

TFEntradaPassword::~TFEntradaPassword() = default;

void TFEntradaPassword::BtValidarPasswordClick()
{
    db::Query &q = *MSQUtilizadores;
    q.refresh();   // changes made since the window opened count
    ui->BtValidarPassword->setEnabled(false);
    cMain.cDadosAplicacao.ModoServico = false;
    bool aceite = false;
    const QString nome = ui->CBNomeUtiliz->currentText();
    const QString password = ui->EdPassword->text();
    for (int row = 0; row < q.recordCount(); ++row) {
        // Names compare with case; passwords in any case, through their stored hash.
        if (q.value(row, QStringLiteral("NomeUtilizador")).toString() != nome
            || !passwordhash::verify(q.value(row, QStringLiteral("Password")).toString(), password))
            continue;
        aceite = true;
        q.moveTo(row);
        cMain.cIdRegUtilizador = static_cast<qint32>(q.asInt(QStringLiteral("IdRegUtiliz")));
        q.edit();
        q.setValue(QStringLiteral("DataEntrada"), QDateTime::currentDateTime());
        q.post();
        cMain.cUtilizadorGestor = q.asInt(QStringLiteral("Estado")) == 2;
        break;
    }
    if (cMain.settings() && cMain.settings()->verifyServicePassword(password)) {
        cMain.cDadosAplicacao.ModoServico = true;
        aceite = true;
    }
    if (!aceite) {
        CorPassword(Qt::red);
        ui->BtValidarPassword->setEnabled(true);
        return;
    }
    done(modal::Yes);
}

bool TFEntradaPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->EdPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        errors::guard(this, [&] { EdPasswordKeyPress(key); });
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFEntradaPassword::EdPasswordKeyPress(int key)
{
    CorPassword(Qt::black);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BtValidarPasswordClick();
}

void TFEntradaPassword::CorPassword(const QColor &colour)
{
    QPalette palette = ui->EdPassword->palette();
    palette.setColor(QPalette::Text, colour);
    ui->EdPassword->setPalette(palette);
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
    ui->LbHoraData->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}
