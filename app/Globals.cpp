/*
 * Defines the program-wide globals, starting with no main window, an empty path and no cancel
 * request.
 */
#include "app/Globals.h"

TFMain *FMain = nullptr;
QString cPathAplicacao;
TDadosAplicacao cDadosAplicacao;
bool cProcessoCancelado = false;
