/*
 * Registers menu code 2 for the validity-management window. The window gets its connection,
 * installation and group from the main window when it is opened.
 */
#include "equipment/RegisterValidity.h"

#include "app/Globals.h"
#include "app/Main.h"
#include "app/WindowRegistry.h"
#include "equipment/GestaoValidadeEq.h"

#include <QLabel>

namespace {
// What the validity-management window takes from the main window at its creation.
TFGestaoValidadeEq::Contexto contextoDoMain()
{
    TFGestaoValidadeEq::Contexto contexto;
    contexto.MSLigacaoBD = FMain->MSLigacaoBD;
    contexto.cIdInstalacaoSel = FMain->currentInstallationId();
    contexto.nomeInstalacao = FMain->currentInstallationName();
    contexto.cModoGrupo = FMain->cModoGrupo;
    contexto.nomeGrupo = FMain->StGrupo->text();
    return contexto;
}
}   // namespace

void registerValidityWindows()
{
    // contextoDoMain runs inside the factory, so the installation and group are read when the menu
    // is used, not at registration.
    windows::registerMenuCode(2, [] { return new TFGestaoValidadeEq(contextoDoMain()); });
}
