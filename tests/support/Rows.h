#pragma once

// Rows of the tests, written through the data layer on a database that the
// site builder made (reference data: types 1-10, processes 1-6, questions;
// installations 1 and 2 with every type, process and question enabled, no
// equipment, routes or works of their own).

#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace testrows {

// An empty database on the backend with the site builder's reference data
// and `installations` installations.
void buildReferenceDatabase(db::Connection &connection, int installations = 2);

struct EquipRow {
    qint32 installation = 1;
    qint32 type = 1;
    qint32 active = 1;
    QVariant lastInspection;   // DataUltVist, null when never inspected
    QString code;
    QString designation;
    QString floor;
    QString manufacturer;
    QVariant card;              // IdFicha
    QVariant planPosition;      // IdPosPlanta
    qint32 exchangedWith = 0;   // ApIdEqTroca
    QVariant level;             // Nivel
    QString notes;
};
// The row of an equipment named by its code, for the tests that care about little else.
EquipRow equipRow(const QString &code, qint32 type = 2, qint32 active = 1, qint32 installation = 1);
// Equipment "E<number>", designated by its code, last inspected at `lastInspection`
// (null: never), as the charts' tests count them.
EquipRow inspectedEquipRow(int number, const QVariant &lastInspection, qint32 type = 1, qint32 active = 1,
                           qint32 installation = 1);

struct AnswerRow {
    qint64 equipment = 0;
    qint32 question = 0;
    QDateTime when;
    QVariant code;   // Resposta
    QString text;    // RespTxt
    QString inspector = QStringLiteral("bombeiro 7");
    qint32 open = 0;   // SitParaResolv
    qint32 installation = 1;
};

using Values = std::vector<std::pair<QString, QVariant>>;
// Appends one row through the data layer; returns the key the database gave it.
qint64 addRow(db::Connection &connection, const QString &table, const Values &values);
qint64 addEquip(db::Connection &connection, const EquipRow &row);
void addAnswer(db::Connection &connection, const AnswerRow &row);
// One EquipProcVal record (a null date stays null).
qint64 addValidity(db::Connection &connection, qint64 equip, qint32 process, const QVariant &lastDone,
                   const QVariant &validUntil, qint32 installation = 1);
// One photograph of `table`: FotosVst for an equipment, FotosObr for a work.
qint64 addPhoto(db::Connection &connection, const QString &table, qint64 owner, const QDateTime &when,
                const QByteArray &bytes, const QString &remark);
// A new validity process enabled for one installation and type.
qint64 addProcess(db::Connection &connection, const QString &name, qint32 days, qint32 type, qint32 installation = 1);
// A new equipment type enabled for one installation.
qint64 addType(db::Connection &connection, const QString &name, qint32 installation = 1);

// Counts the rows of a statement "Select Count(*) ...".
qint64 count(db::Connection &connection, const QString &statement);

QDateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0);

}   // namespace testrows
