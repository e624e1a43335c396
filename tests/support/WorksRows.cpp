/*
 * Writes works test rows through the shared addRow and addPhoto helpers, mapping each field of a
 * row struct onto its column in Obras, HistorialObr or FotosObr.
 */
#include "tests/support/WorksRows.h"

namespace testrows {

qint64 addWork(db::Connection &connection, const WorkRow &row)
{
    // Returns what addRow returns for the new Obras row. The QVariant fields lastInspection, start
    // and end are passed on unchanged, including default ones.
    return addRow(connection, QStringLiteral("Obras"),
                  {{QStringLiteral("ApIdInstObr"), row.installation},
                   {QStringLiteral("NomeObr"), row.name},
                   {QStringLiteral("Piso"), row.floor},
                   {QStringLiteral("ActivaObr"), row.active},
                   {QStringLiteral("DataUltVist"), row.lastInspection},
                   {QStringLiteral("DataInicio"), row.start},
                   {QStringLiteral("DataFim"), row.end},
                   {QStringLiteral("ObsObr"), row.notes}});
}

void addWorksAnswer(db::Connection &connection, const WorksAnswerRow &row)
{
    // Every column is given, so the struct's defaults for installation, inspector and open are
    // written whenever a test leaves them unset.
    addRow(connection, QStringLiteral("HistorialObr"),
           {{QStringLiteral("ApIdInstHisObr"), row.installation},
            {QStringLiteral("ApObra"), row.work},
            {QStringLiteral("ApQuestaoHisObr"), row.question},
            {QStringLiteral("DataHisObr"), row.when},
            {QStringLiteral("RespostaObr"), row.code},
            {QStringLiteral("RespTxtObr"), row.text},
            {QStringLiteral("IdUtilizObr"), row.inspector},
            {QStringLiteral("SitParaResolvObr"), row.open}});
}

qint64 addWorksPhoto(db::Connection &connection, qint64 work, const QDateTime &when, const QByteArray &bytes,
                     const QString &remark)
{
    // Only the photo table is chosen here; the work, moment, bytes and remark go to addPhoto
    // unchanged.
    return addPhoto(connection, QStringLiteral("FotosObr"), work, when, bytes, remark);
}

}   // namespace testrows
