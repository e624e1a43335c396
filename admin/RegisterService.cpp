#include "admin/RegisterService.h"

#include "admin/ParametrizarAplicacao.h"
#include "logic/Settings.h"
#include "widgets/WindowRegistry.h"

void registerServiceWindows(const Settings &settings)
{
    windows::registerMenuCode(60, [&settings](const WindowContext &context) {
        return new TFParametrizarAplicacao(context, settings.newUserPassword());
    });
}
