#include "widgets/ProgramIcons.h"

#include <QString>

QIcon programIcon(const char *name)
{
    // The pictures are compiled into this static library; its resources are
    // registered by hand, once.
    static const bool registered = [] {
        Q_INIT_RESOURCE(icones);
        return true;
    }();
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icones/%1.svg").arg(QLatin1String(name)));
}
