#include "admin/RegisterUsers.h"

#include "admin/ParUtilizadores.h"
#include "widgets/WindowRegistry.h"

void registerUsersWindows()
{
    windows::registerMenuCode(50, [](const WindowContext &context) { return new TFParUtilizadores(context); });
}
