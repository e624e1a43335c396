/*
 * Runs the main window's life: it opens the database connection, then a one-second single-shot
 * timer either enables the window and loads the installation chooser or asks whether to retry.
 * Loading the installations logs the user in at once, and each login opens a work-environment
 * panel whose menu choices become maximised MDI tabs. The flags cLigacaoOK and cLoginOK and the
 * installation count are shared by the connection events, the timer and the menu dispatch, which
 * refuses to open windows until there are installations and a session. Windows receive a
 * WindowContext built from this state at the moment they are created.
 */
#include "app/Main.h"

#include "app/AmbienteTrabalho.h"
#include "app/EntradaPassword.h"
#include "app/SeparadorRolante.h"
#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "logic/ScopeSql.h"
#include "logic/Settings.h"
#include "widgets/ErrorReport.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/OpenWorkbook.h"
#include "widgets/WindowRegistry.h"
#include "widgets/WindowedLongRuns.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>

TFMain::TFMain(QWidget *parent)
    : QMainWindow(parent), MSLigacaoBD(new db::Connection(this)), m_longRuns(std::make_unique<WindowedLongRuns>()),
      MSQQuery(std::make_unique<db::Query>()), TimerIniciarAplicacao(new QTimer(this))
{
    // The generated widgets must exist before any line below styles or connects them.
    setupUi(this);

    ImagemLigarServ->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64));
    ImagemErroLigacao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(64));
    const QString sessionButtonStyle =
        QStringLiteral("QPushButton { background-color: #1f6f8b; color: white; font-weight: "
                       "bold; border-radius: 6px; padding: 4px 12px; }"
                       "QPushButton:disabled { background-color: #8aa5b3; color: #e0e0e0; }");
    for (QPushButton *bt : {BtInicioSessao, BtSairSessao, BtAmbienteDeTrabalho})
        bt->setStyleSheet(sessionButtonStyle);
    // The menu is parented to its button and stays empty until fillTabList rebuilds it each time
    // it is about to show.
    auto *tabList = new QMenu(BtListaSeparadores);
    BtListaSeparadores->setMenu(tabList);

    TimerIniciarAplicacao->setObjectName(QStringLiteral("TimerIniciarAplicacao"));
    TimerIniciarAplicacao->setSingleShot(true);
    TimerIniciarAplicacao->setInterval(1000);
    connect(TimerIniciarAplicacao, &QTimer::timeout, this, errors::guarded(this, &TFMain::TimerIniciarAplicacaoTimer));
    connect(MSLigacaoBD, &db::Connection::connected, this, &TFMain::MSLigacaoBDAfterConnect);
    connect(MSLigacaoBD, &db::Connection::disconnected, this, &TFMain::MSLigacaoBDAfterDisconnect);
    connect(MSLigacaoBD, &db::Connection::error, this, &TFMain::MSLigacaoBDError);
    connect(BtInicioSessao, &QPushButton::clicked, this, errors::guarded(this, &TFMain::BtInicioSessaoClick));
    connect(BtSairSessao, &QPushButton::clicked, this, errors::guarded(this, &TFMain::BtSairSessaoClick));
    connect(BtAmbienteDeTrabalho, &QPushButton::clicked, this,
            errors::guarded(this, &TFMain::BtAmbienteDeTrabalhoClick));
    connect(tabList, &QMenu::aboutToShow, this, &TFMain::fillTabList);

    // Runs after the connections are made, so the initial disabled state and schema are set on a
    // fully wired window.
    FormCreate();
}

TFMain::~TFMain() = default;

void TFMain::FormCreate()
{
    cPathAplicacao = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    m_session = {};
    cLigacaoOK = false;
    cLoginOK = false;
    cTotalInstalacoes = 0;
    // Set before any open, so every connection attempt is checked against this schema.
    MSLigacaoBD->setSchema(&tarneloSchema());
    // The window stays disabled until IniciarAplicacao sees a working connection.
    enableWindow(false);
}

void TFMain::enableWindow(bool enabled)
{
    // The controls, not the whole window: the connection panels and the status
    // bar stay legible while the window waits for its connection.
    Painel->setEnabled(enabled);
    MDITab->setEnabled(enabled);
}

void TFMain::setSettings(const Settings *settings)
{
    // Only the pointer is kept; the caller keeps ownership.
    m_settings = settings;
    // The workstation works on an existing database of the program: a missing
    // file, or a file or database without its tables, is a failed connection.
    MSLigacaoBD->setRequireSchema(true);
}

// --- connection ----------------------------------------------------------------

void TFMain::VerificarLigacaoServidorBD()
{
    // A retry starts from the connecting panel, hiding the error panel of a previous failure.
    PainelErroLigacao->hide();
    PainelLigarServ->show();
    try {
        // The values never change after start-up: an open connection is left as it is.
        if (m_settings && !MSLigacaoBD->isOpen())
            MSLigacaoBD->setSettings(connectionSettings(*m_settings));
        MSLigacaoBD->open();
    } catch (const std::exception &) {
        // Reported by the connection's error event.
    }
}

void TFMain::MSLigacaoBDAfterConnect()
{
    cLigacaoOK = true;
    MostrarEstadoLigacao();
    // Success also goes through the timer, so the window is enabled and the installations are
    // loaded one second later, on the same path as a retry.
    TimerIniciarAplicacao->start();
}

void TFMain::MSLigacaoBDAfterDisconnect()
{
    cLigacaoOK = false;
    HabilitarBotoesSessao(false);
}

void TFMain::MSLigacaoBDError(const QString &message, bool stillOpen)
{
    // A statement the server rejected leaves the state as it is; its message
    // reaches the user through the operation's own error report.
    if (stillOpen)
        return;
    // Kept so that the retry question can say why the connection failed.
    m_connectionFailure = message;
    HabilitarBotoesSessao(false);
    cLigacaoOK = false;
    StatusBar->panel(0)->setText(QStringLiteral("Erro Lig"));
    // After a second, IniciarAplicacao finds cLigacaoOK false and asks whether to retry.
    TimerIniciarAplicacao->start();
    LbErroLig->setText(QStringLiteral("Erro lig. servidor"));
    PainelErroLigacao->show();
}

void TFMain::MostrarEstadoLigacao()
{
    StatusBar->panel(0)->setText(QStringLiteral("LOK"));
    PainelLigarServ->hide();
}

void TFMain::HabilitarBotoesSessao(bool enabled)
{
    BtAmbienteDeTrabalho->setEnabled(enabled);
    BtInicioSessao->setEnabled(enabled);
}

void TFMain::TimerIniciarAplicacaoTimer()
{
    IniciarAplicacao();
}

void TFMain::IniciarAplicacao()
{
    // Nothing is left pending while the dialogs below are open; each branch that needs another
    // pass starts a fresh one-second wait.
    TimerIniciarAplicacao->stop();
    if (cLigacaoOK) {
        enableWindow(true);
        if (m_settings)
            CarregarInstalacoes();
        return;
    }
    // A lost connection's own error is shown first; the question waits until
    // its box is closed rather than open on top of it.
    if (errors::reportOpen()) {
        // Checks again every second until the error report is closed.
        TimerIniciarAplicacao->start();
        return;
    }
    auto *question = new TFJanelaPerguntaSimNao(this);
    question->Msg->appendPlainText(QStringLiteral("Erro na ligação ao servidor...."));
    // Why, so that the user knows what to put right before trying again.
    if (!m_connectionFailure.isEmpty())
        question->Msg->appendPlainText(m_connectionFailure);
    question->Msg->appendPlainText(QStringLiteral("Tentar nova ligação (S/N) ?"));
    // On yes, the timer is started after the attempt: a failure brings the question back a second
    // later, while a success restarts the same timer from its connected event.
    if (modal::exec(question) == modal::Yes) {
        VerificarLigacaoServidorBD();
        TimerIniciarAplicacao->start();
        return;
    }
    // A refused retry ends the event loop with status 0.
    QCoreApplication::exit(0);
}

void TFMain::closeEvent(QCloseEvent *event)
{
    // Only a connection this window saw open is closed; a failure while closing never holds up the
    // window.
    if (cLigacaoOK) {
        try {
            MSLigacaoBD->close();
        } catch (const std::exception &) {
            // Nothing is left to do with a connection that fails while closing.
        }
    }
    event->accept();
}

// --- installation scope ----------------------------------------------------------

qint32 TFMain::currentInstallationId() const
{
    // Item i maps to element i + 1; for example, the first item (index 0) reads cIdInstalacoes[1],
    // and an empty chooser (index -1) reads the unused element 0, which stays 0.
    return cIdInstalacoes[static_cast<size_t>(CBInstalacao->currentIndex() + 1)];
}

QString TFMain::currentInstallationName() const
{
    return CBInstalacao->currentText();
}

void TFMain::CarregarInstalacoes()
{
    const Settings::Scope scope = m_settings->scope();
    MSQQuery->setConnection(MSLigacaoBD);
    // groupMode picks which id the scope's value is: a group whose installations fill the chooser,
    // or one installation.
    if (scope.groupMode)
        loadGroupInstallations(scope.id);
    else
        loadSingleInstallation(scope.id);
}

void TFMain::loadGroupInstallations(qint32 groupId)
{
    cModoGrupo = true;
    cIdGrupo = groupId;
    db::Query &q = *MSQQuery;
    sqllines::reopen(q, scopesql::groupSql(cIdGrupo));
    // An unknown group closes the main window after the notice; the installations are never
    // loaded.
    if (q.isEmpty()) {
        q.close();
        JanelaOK(this, QStringLiteral("Grupo não existe..."));
        close();
        return;
    }
    StGrupo->setText(q.asString(QStringLiteral("NomeGrupo")));
    sqllines::reopen(q, scopesql::groupInstallationsSql(cIdGrupo));
    CBInstalacao->clear();
    cTotalInstalacoes = 0;
    // For example, 1002 rows leave cTotalInstalacoes at 1002 but put only 999 items in the chooser
    // and the id table.
    for (int row = 0; row < q.recordCount(); ++row) {
        ++cTotalInstalacoes;
        // Every row is counted, but the id table holds 999 installations at most.
        if (cTotalInstalacoes < 1000) {
            cIdInstalacoes[cTotalInstalacoes] =
                static_cast<qint32>(q.value(row, QStringLiteral("IdRegInst")).toLongLong());
            CBInstalacao->addItem(q.value(row, QStringLiteral("NomeInstalacao")).toString());
        }
    }
    // With no rows the chooser shows a placeholder, but cTotalInstalacoes stays 0, so the menu
    // dispatch refuses with its notice.
    if (q.recordCount() == 0)
        CBInstalacao->addItem(QStringLiteral("????"));
    CBInstalacao->setCurrentIndex(0);
    q.close();
    HabilitarBotoesSessao(true);
    // The login is asked for as soon as the chooser is filled.
    BtInicioSessaoClick();
}

void TFMain::loadSingleInstallation(qint32 installationId)
{
    cModoGrupo = false;
    cTotalInstalacoes = 1;
    cIdInstalacoes[1] = installationId;
    // A single installation has no group, so the group labels are hidden.
    StGrupo->hide();
    LbGrupo->hide();
    db::Query &q = *MSQQuery;
    sqllines::reopen(q, scopesql::installationSql(cIdInstalacoes[1]));
    if (q.isEmpty()) {
        q.close();
        JanelaOK(this, QStringLiteral("Instalação não existe..."));
        close();
        return;
    }
    CBInstalacao->clear();
    CBInstalacao->addItem(q.asString(QStringLiteral("NomeInstalacao")));
    CBInstalacao->setCurrentIndex(0);
    q.close();
    HabilitarBotoesSessao(true);
    BtInicioSessaoClick();
}

// --- session -------------------------------------------------------------------------

void TFMain::BtInicioSessaoClick()
{
    // Called by both loaders and by the button; an existing session is left alone.
    if (cLoginOK)
        return;
    // The login window frees itself when it closes.
    if (modal::exec(newLogin()) != modal::Yes)
        return;
    cLoginOK = true;
    // Shown at most once in this window's life, and only to an administrator, each warning escaped
    // as HTML so it appears as written.
    if (m_session.administrator && !m_dbWarningsShown) {
        m_dbWarningsShown = true;
        for (const QString &warning : MSLigacaoBD->warnings())
            JanelaOK(this, warning.toHtmlEscaped());
    }
    BtInicioSessao->hide();
    BtSairSessao->show();
    BtAmbienteDeTrabalho->show();
    // Each login opens a work-environment panel in a new tab.
    IniciarAmbienteTrabalho();
}

TFEntradaPassword *TFMain::newLogin()
{
    auto *login = new TFEntradaPassword(this, windowContext(), m_settings, m_session);
    connect(login, &TFEntradaPassword::sessionChanged, this, [this](const Session &session) { m_session = session; });
    return login;
}

void TFMain::BtSairSessaoClick()
{
    cLoginOK = false;
    BtSairSessao->hide();
    BtInicioSessao->show();
    BtAmbienteDeTrabalho->hide();
    // Windows are closed from the newest to the oldest; a window that refuses to close keeps its
    // tab.
    FecharJanelasMDI();
}

void TFMain::FecharJanelasMDI()
{
    const QList<QMdiSubWindow *> subWindows = MDITab->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subWindows.crbegin(); it != subWindows.crend(); ++it)
        (*it)->close();
}

// --- work-environment panel and menu dispatch ------------------------------------------

void TFMain::BtAmbienteDeTrabalhoClick()
{
    IniciarAmbienteTrabalho();
}

void TFMain::IniciarAmbienteTrabalho()
{
    // Each call adds another panel tab, built for the session's service mode.
    auto *panel = new TFAmbienteTrabalho(this, m_session.serviceMode);
    connect(panel, &TFAmbienteTrabalho::menuChosen, this, &TFMain::BotaoMenuPressionado);
    // Exit from the panel closes the whole main window, which runs closeEvent.
    connect(panel, &TFAmbienteTrabalho::exitChosen, this, &QWidget::close);
    AddTab(panel);
}

void TFMain::BotaoMenuPressionado(quint16 pEscolha)
{
    // Installations are checked before the login, so an empty scope gets its notice first.
    if (cTotalInstalacoes == 0) {
        JanelaOK(this, QStringLiteral("Não tem instalações..."));
        return;
    }
    if (!cLoginOK) {
        JanelaOK(this, QStringLiteral("Tem de iniciar sessão..."));
        return;
    }
    // A choice with no factory opens nothing.
    if (const windows::Factory create = windows::factoryFor(pEscolha))
        AddTab(create(windowContext()));
}

void TFMain::AddTab(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *tab = MDITab->addSubWindow(new TSeparadorRolante(window));
    tab->setAttribute(Qt::WA_DeleteOnClose);
    // A child that closes itself takes its tab with it.
    connect(window, &QObject::destroyed, tab, &QObject::deleteLater);
    // The tab shown next would come up as a small floating window: the area
    // passes maximised on only from tab to tab, not from a closed one.
    connect(tab, &QObject::destroyed, this, [this] {
        // Deferred to the next event-loop pass, after the closed tab has left the area, so that
        // currentSubWindow is the tab that takes its place.
        QTimer::singleShot(0, this, [this] {
            if (QMdiSubWindow *current = MDITab->currentSubWindow())
                current->showMaximized();
        });
    });
    tab->showMaximized();
}

void TFMain::fillTabList()
{
    QMenu *menu = BtListaSeparadores->menu();
    menu->clear();
    // Rebuilt on every show, so the list matches the tabs open at that moment, oldest first.
    for (QMdiSubWindow *subWindow : MDITab->subWindowList(QMdiArea::CreationOrder)) {
        QAction *action = menu->addAction(subWindow->windowTitle());
        connect(action, &QAction::triggered, MDITab, [this, subWindow] { MDITab->setActiveSubWindow(subWindow); });
    }
}

// --- what the windows receive ------------------------------------------------------------

WindowContext TFMain::windowContext() const
{
    WindowContext context;
    context.connection = MSLigacaoBD;
    // The installation is taken once, when the window is created; a window that wants later
    // changes of the chooser calls the chooser function below.
    context.installation = {currentInstallationId(), currentInstallationName()};
    context.groupMode = cModoGrupo;
    context.groupName = StGrupo->text();
    context.groupId = cIdGrupo;
    context.administrator = m_session.administrator;
    context.userId = m_session.userId;
    context.serviceMode = m_session.serviceMode;
    context.files = {cPathAplicacao, m_settings ? m_settings->spreadsheetProgram() : QString()};
    context.longRuns = m_longRuns.get();
    // The windows live inside this one: the chooser outlives them.
    context.chooser = [this] { return Installation{currentInstallationId(), currentInstallationName()}; };
    return context;
}

// The window handle has no part on this platform: programs start on their own.
int TFMain::ShellOpenFile(QWidget *, const QString &AFileName, const QString &AParams, const QString &ADefaultDir)
{
    // A started spreadsheet program is watched for m_spreadsheetWatchMs milliseconds, 5000 unless
    // setSpreadsheetWatch changed it.
    return openWithSpreadsheet(this, AFileName, AParams, ADefaultDir,
                               settings() ? settings()->spreadsheetProgram() : QString(), m_spreadsheetWatchMs);
}
