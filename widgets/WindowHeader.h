#pragma once

// The header strip of the MDI windows: the group's name (group mode only), the
// installation's name, and the buttons that close the window.

#include "logic/WindowContext.h"

#include <initializer_list>

class QAbstractButton;
class QLabel;
class QWidget;

namespace windowheader {

// LbGrupo shows the group's name in group mode and is hidden otherwise;
// LbInstalacao shows the installation of the window's context.
void showScope(const WindowContext &context, QLabel *LbGrupo, QLabel *LbInstalacao);

// Each button closes `window` (BtPainelCancelar, BtFechar).
void closeWith(QWidget *window, std::initializer_list<QAbstractButton *> buttons);

}   // namespace windowheader
