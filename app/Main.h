#pragma once

// TFMain: the main window (MDI parent). The members in the public section are
// what the other windows of the system may use; everything else is private.

#include "app/Globals.h"
#include "db/Connection.h"

#include <QMainWindow>
#include <array>

class QComboBox;
class QLabel;
class QMdiArea;
class QTimer;

namespace Ui { class TFMain; }

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // --- members the other windows use --------------------------------------
    db::Connection *MSLigacaoBD;          // every query of every window runs on it
    QComboBox *CBInstalacao;              // installation chooser
    QLabel *StGrupo;                      // group name (group mode)
    std::array<qint32, 1001> cIdInstalacoes{};   // indexed 1..1000; item i of the chooser is element i + 1
    bool cModoGrupo = false;
    qint32 cIdGrupo = 0;
    bool cUtilizadorGestor = false;       // written by the login window only
    qint32 cIdRegUtilizador = 0;          // written by the login window only

    // The current installation: cIdInstalacoes[CBInstalacao->currentIndex() + 1].
    qint32 currentInstallationId() const;
    QString currentInstallationName() const;

    // Program-wide message boxes (HTML text). JanelaSimNao answers 6 ("SIM") or 2 ("Não").
    void JanelaOK(const QString &html);
    int JanelaSimNao(const QString &html);

    // Opens a file with its program, or starts a named program with a parameter.
    int ShellOpenFile(QWidget *hWnd, const QString &AFileName, const QString &AParams,
                      const QString &ADefaultDir);

    // Menu dispatch of the work-environment panel.
    void BotaoMenuPressionado(quint16 pEscolha);
    // Adds an MDI child as a maximised, closable tab (MDITab.AddTab).
    void AddTab(QWidget *window);

    // The rest of the class (state, handlers, components) is the shell's own;
    // see Main.cpp.
private:
    struct Private;
    friend struct Private;
    Private *p = nullptr;
};
