#pragma once

#include <QIcon>

// A picture of the program's icon set (widgets/icones, the pictures of the
// work-environment panel and the reports window) by its file name without
// ".svg": programIcon("extintor").
QIcon programIcon(const char *name);
