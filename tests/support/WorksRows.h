#pragma once

// Works rows of the tests, written through the data layer on a database that
// the site builder made (works questions 1-9 enabled for every installation).

#include "tests/support/Rows.h"

namespace testrows {

struct WorkRow {
    QString name;              // NomeObr
    QVariant lastInspection;   // DataUltVist, null when never inspected
    qint32 active = 1;         // ActivaObr
    QString floor;             // Piso
    QVariant start;            // DataInicio
    QVariant end;              // DataFim
    QString notes;             // ObsObr
    qint32 installation = 1;
};
qint64 addWork(db::Connection &connection, const WorkRow &row);

struct WorksAnswerRow {
    qint64 work = 0;
    qint32 question = 0;
    QDateTime when;
    QVariant code;   // RespostaObr
    QString text;    // RespTxtObr
    QString inspector = QStringLiteral("bombeiro 7");
    qint32 open = 0;   // SitParaResolvObr
    qint32 installation = 1;
};
void addWorksAnswer(db::Connection &connection, const WorksAnswerRow &row);

// One photograph of a work (FotosObr).
qint64 addWorksPhoto(db::Connection &connection, qint64 work, const QDateTime &when, const QByteArray &bytes,
                     const QString &remark);

}   // namespace testrows
