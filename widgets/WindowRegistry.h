#pragma once

#include "logic/WindowContext.h"

#include <QtGlobal>
#include <functional>

class QWidget;

// The menu codes' windows. Each subsystem registers the windows of its codes at
// start-up (see app/main.cpp), so the shell dispatches without knowing them.
namespace windows {

// Creates the MDI child of one menu code with the context the main window builds at dispatch.
using Factory = std::function<QWidget *(const WindowContext &context)>;

// Registers `factory` for `code`, replacing what was there; an empty function removes the code.
void registerMenuCode(quint16 code, Factory factory);
// The factory of a code, or an empty function when no window answers it.
Factory factoryFor(quint16 code);

}   // namespace windows
