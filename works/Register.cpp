#include "works/Register.h"

#include "widgets/WindowRegistry.h"
#include "works/ConfVistorias.h"

void registerWorksWindows()
{
    windows::registerMenuCode(1, [](const WindowContext &context) { return new TFConfVistorias(context); });
}
