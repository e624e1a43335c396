#pragma once

#include <QString>

class TFMain;

// Program-wide state of unit Main, read by every window.
struct TDadosAplicacao {
    QString NomeServidorBD;   // connection target, as shown by the service tools
    QString NomeDaBaseDados;
    bool ModoServico = false;   // service mode, decided at each login attempt
};

extern TFMain *FMain;            // the main window
extern QString cPathAplicacao;   // the program's folder, with a trailing separator
extern TDadosAplicacao cDadosAplicacao;
extern bool cProcessoCancelado;   // set by the progress window's cancel button
