#pragma once

// TFMain: the main window (MDI parent). It owns the connection, the
// installation chooser, the session and the program's long runs; the windows
// it opens receive what they need of them as a WindowContext, never the main
// window itself.

#include "db/Connection.h"
#include "logic/Session.h"
#include "logic/WindowContext.h"
#include "ui_Main.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QCloseEvent;
class QTimer;
class Settings;
class TFEntradaPassword;
class WindowedLongRuns;
namespace db {
class Query;
}

class TFMain : public QMainWindow, public Ui::TFMain {
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // --- the desk's connection and scope --------------------------------------
    db::Connection *MSLigacaoBD;   // every query of every window runs on it
    // The chooser's installation ids: item i of the chooser is element i + 1;
    // element 0 is unused and at most 999 installations are loaded.
    std::array<qint32, 1001> cIdInstalacoes{};
    bool cModoGrupo = false;
    qint32 cIdGrupo = 0;
    QString cPathAplicacao;   // the program's folder, with a trailing separator

    // Who is logged in, as the last login attempt left it.
    const Session &session() const { return m_session; }
    // A login window for this desk's scope, whose outcome becomes the session;
    // it frees itself when it closes.
    TFEntradaPassword *newLogin();

    // The current installation: cIdInstalacoes[CBInstalacao->currentIndex() + 1].
    qint32 currentInstallationId() const;
    QString currentInstallationName() const;

    // Opens a file with its program, or starts a named program with a parameter.
    int ShellOpenFile(QWidget *hWnd, const QString &AFileName, const QString &AParams, const QString &ADefaultDir);
    // How long a started spreadsheet program is watched for a failure at once.
    void setSpreadsheetWatch(int ms) { m_spreadsheetWatchMs = ms; }

    // What a window created now receives: the connection, the chooser's
    // installation, the scope, the session's rights, the program's files and
    // its long runs.
    WindowContext windowContext() const;

    // Menu dispatch of the work-environment panel.
    void BotaoMenuPressionado(quint16 pEscolha);
    // Adds an MDI child as a maximised, closable tab (MDITab.AddTab).
    void AddTab(QWidget *window);

    // --- the program's start -------------------------------------------------
    // The workstation's settings (connection values, installation scope, service
    // password); they must outlive the window. A main window without settings
    // (one that only hosts child windows) has no scope of its own: after a
    // connection the start timer only enables it.
    void setSettings(const Settings *settings);
    const Settings *settings() const { return m_settings; }
    // Applies the connection values and connects; never raises. A failed attempt
    // is reported only through the connection's error event.
    void VerificarLigacaoServidorBD();

protected:
    void closeEvent(QCloseEvent *event) override;   // FormClose

private:
    void FormCreate();
    void enableWindow(bool enabled);
    void MSLigacaoBDAfterConnect();
    void MSLigacaoBDAfterDisconnect();
    void MSLigacaoBDError(const QString &message, bool stillOpen);
    void TimerIniciarAplicacaoTimer();
    void IniciarAplicacao();
    void MostrarEstadoLigacao();
    void HabilitarBotoesSessao(bool enabled);
    void CarregarInstalacoes();
    void loadGroupInstallations(qint32 groupId);
    void loadSingleInstallation(qint32 installationId);
    void BtInicioSessaoClick();
    void BtSairSessaoClick();
    void BtAmbienteDeTrabalhoClick();
    void IniciarAmbienteTrabalho();
    void FecharJanelasMDI();
    void fillTabList();

    Session m_session;
    std::unique_ptr<WindowedLongRuns> m_longRuns;   // one export and one import at a time
    std::unique_ptr<db::Query> MSQQuery;            // work query of the chooser's loader
    QTimer *TimerIniciarAplicacao;
    const Settings *m_settings = nullptr;

    bool cLigacaoOK = false;
    bool cLoginOK = false;
    bool m_dbWarningsShown = false;   // the connection's warnings, shown once to an administrator
    QString m_connectionFailure;      // why the connection failed or was lost, for the retry question
    quint16 cTotalInstalacoes = 0;
    int m_spreadsheetWatchMs = 5000;
};
