/*
 * Ties menu code 40 to creating a TFGestaoRelatorios window from the context.
 */
#include "reports/Register.h"

#include "reports/GestaoRelatorios.h"
#include "widgets/WindowRegistry.h"

void registerReportsWindows()
{
    windows::registerMenuCode(40, [](const WindowContext &context) { return new TFGestaoRelatorios(context); });
}
