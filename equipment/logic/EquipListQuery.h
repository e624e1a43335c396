#pragma once

#include "logic/SqlLines.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace equipment {

// Items of the state-and-age chooser of the equipment list.
enum StateItem {
    StateAll = 0,   // "????"
    StateOlder30,   // "+ de 30 dias"
    StateOlder60,
    StateOlder180,
    StateOlder365,
    StateWithProblems,   // "c/ problemas"
    StateInactive,       // "não activos"
    StateExchanged       // "Res.na pos", extinguishers only
};

// The chooser's captions: eight for extinguishers (type 1), seven for the other types.
QStringList stateItems(qint32 equipmentType);
// The order chooser's captions.
QStringList orderItems();

// What the equipment list is built from: the window's type and installation,
// its two choosers and six filter edits as typed.
struct EquipListChoice {
    qint32 equipType = 0;
    qint32 installationId = 0;
    int state = StateAll;   // item of the state-and-age chooser
    QString idFilter;
    QString codeFilter;
    QString designationFilter;
    QString makerCodeFilter;
    QString cardFilter;
    QString floorFilter;
    int order = 0;   // item of the order chooser
    bool descending = false;
    QDate today;   // today: the age items count back from it
};

// The whole statement of the list with its parameters, one fragment per line.
sqllines::SqlLines equipListSql(const EquipListChoice &choice);

// The id, code and designation filters, as the equipment list and the
// equipment picker both write them.
void addEquipFilters(sqllines::SqlLines &sql, const QString &id, const QString &code, const QString &designation);

}   // namespace equipment
