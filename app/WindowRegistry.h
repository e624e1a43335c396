#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

// The menu codes' windows. Each subsystem registers the windows of its codes at
// start-up (see app/main.cpp), so the shell dispatches without knowing them.
namespace windows {

using Factory = std::function<QWidget *()>;   // creates the MDI child of one menu code

void registerMenuCode(quint16 code, Factory factory);
// The factory of a code, or an empty function when no window answers it.
Factory factoryFor(quint16 code);

}   // namespace windows
