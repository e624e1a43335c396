#pragma once

// The works list of the works window and of the works page of the
// configuration window: both list the works of one installation by state and
// age of their last inspection, with the same filters and order.

#include "logic/SqlLines.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace works {

// What the state-and-age chooser asks for.
enum class WorksState {
    All,            // "????": active works
    Older30,        // "+ de 30 dias"
    Older60,        // "+ de 60 dias"
    Older180,       // "+ de 180 dias"
    Older365,       // "+ de 365 dias"
    WithProblems,   // "com problemas": an open problem at or after the last inspection
    Inactive        // "não activos" / "não activa"
};

// The works window's chooser: every state, item k being state k.
QStringList worksStateItems();
// The configuration page's chooser: the four ages and "não activa", without the problems item.
QStringList configStateItems();
WorksState configState(int item);
// The order chooser's captions (both windows).
QStringList orderItems();

// What the works list is built from: the installation, the state, the three
// filter edits as typed and the order.
struct WorksListChoice {
    qint32 installationId = 0;
    WorksState state = WorksState::All;
    QString idFilter;
    QString nameFilter;
    QString floorFilter;
    int order = 0;   // item of the order chooser
    bool descending = false;
    QDate today;   // the age items count back from it
};

// The whole statement with its parameters, one fragment per line.
sqllines::SqlLines worksListSql(const WorksListChoice &choice);

}   // namespace works
