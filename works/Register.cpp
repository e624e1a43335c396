/*
 * Maps menu code 1 to a new configuration window and menu code 11 to a new works window, each
 * built from the given context.
 */
#include "works/Register.h"

#include "widgets/WindowRegistry.h"
#include "works/ConfVistorias.h"
#include "works/Obras.h"

void registerWorksWindows()
{
    windows::registerMenuCode(1, [](const WindowContext &context) { return new TFConfVistorias(context); });
    windows::registerMenuCode(11, [](const WindowContext &context) { return new TFObras(context); });
}
