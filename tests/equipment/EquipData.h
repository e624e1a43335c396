#pragma once

// Rows of the equipment tests, written through the data layer on a database
// that the fixture builder made (reference data, installations 1 and 2 with
// every type, process and question enabled, no equipment of its own).

#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace equiptest {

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

// An empty database on the backend with the fixture builder's reference data
// and `installations` installations, without equipment, routes or works.
void buildReferenceDatabase(db::Connection &connection, int installations = 2);

using Values = std::vector<std::pair<QString, QVariant>>;
// Appends one row through the data layer; returns the key the database gave it.
qint64 addRow(db::Connection &connection, const QString &table, const Values &values);
qint64 addEquip(db::Connection &connection, const EquipRow &row);
void addAnswer(db::Connection &connection, const AnswerRow &row);
// Counts the rows of a statement "Select Count(*) ...".
qint64 count(db::Connection &connection, const QString &statement);

QDateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0);

}   // namespace equiptest
