#pragma once

// Rows of the validity tests, written through the data layer on a database that
// the fixture builder made with its reference data (types 1-10, processes 1-6)
// and installations 1 and 2, every type and process enabled, no equipment.

#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>

class QDialog;

namespace validitytest {

void buildDatabase(db::Connection &connection);

struct Equip {
    explicit Equip(QString equipCode, qint32 equipType = 2, qint32 activeFlag = 1, qint32 inst = 1)
        : installation(inst), type(equipType), active(activeFlag), code(std::move(equipCode))
    {}

    qint32 installation;
    qint32 type;
    qint32 active;
    QString code;
    QString designation;
    QString floor;
    QString manufacturer;
    QVariant lastInspection;   // DataUltVist
};
qint64 addEquip(db::Connection &connection, const Equip &row);

// One EquipProcVal record.
qint64 addValidity(db::Connection &connection, qint64 equip, qint32 process, const QDateTime &validAnt,
                   const QDateTime &validade, qint32 installation = 1);

// A new validity process enabled for one installation and type.
qint64 addProcess(db::Connection &connection, const QString &name, qint32 days, qint32 type, qint32 installation = 1);
// A new equipment type enabled for one installation.
qint64 addType(db::Connection &connection, const QString &name, qint32 installation = 1);

qint64 count(db::Connection &connection, const QString &statement);

QDateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0);

// Plays the user's part in every modal interaction while it lives: each modal
// window is handed to the next step of `windows` (which drives it and returns
// its answer); every information box's text is kept in `messages`; a save
// dialog's proposed name is kept in `proposedNames` and answered with `saveAs`.
class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();

    using Step = std::function<int(QDialog *)>;
    std::deque<Step> windows;
    QStringList messages;
    int windowsShown = 0;
    QString saveAs;
    QStringList proposedNames;
};

}   // namespace validitytest
