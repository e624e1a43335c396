/*
 * Thin wrappers over addRow that fill one VistForm, Roteiro, EquipRot or Questoes row with the
 * column values a route test needs and return the key the database gave the new row. Installation
 * and active flags default to 1, so callers usually pass only descriptions, positions and the keys
 * of the form, route and equipment a row links.
 */
#include "tests/support/RouteRows.h"

namespace testrows {

qint64 addForm(db::Connection &connection, const QString &description, qint32 position, qint32 active,
               qint32 installation)
{
    return addRow(connection, QStringLiteral("VistForm"),
                  {{QStringLiteral("ApIdInstVst"), installation},
                   {QStringLiteral("ActivaVst"), active},
                   {QStringLiteral("DesigVst"), description},
                   {QStringLiteral("PosVF"), position}});
}

qint64 addRoute(db::Connection &connection, qint64 form, const QString &description, qint32 position, qint32 active,
                qint32 installation)
{
    return addRow(connection, QStringLiteral("Roteiro"),
                  {{QStringLiteral("ApIdInstRt"), installation},
                   {QStringLiteral("ApIdVistRt"), form},
                   {QStringLiteral("ActivoRt"), active},
                   {QStringLiteral("Pos"), position},
                   {QStringLiteral("DesigRot"), description}});
}

qint64 addRouteEntry(db::Connection &connection, qint64 form, qint64 route, qint64 equipment, qint32 position,
                     qint32 installation)
{
    return addRow(connection, QStringLiteral("EquipRot"),
                  {{QStringLiteral("ApIdInstER"), installation},
                   {QStringLiteral("ApIdVistER"), form},
                   {QStringLiteral("ApIdRotER"), route},
                   {QStringLiteral("ApIdEqER"), equipment},
                   {QStringLiteral("PosER"), position}});
}

// Questions carry no installation column; TpQuestao and Gravidade are fixed at 1 and PosQst at
// 999, the position that places the new question at the end of its type's questions.
qint64 addQuestion(db::Connection &connection, const QString &text, qint32 type)
{
    return addRow(connection, QStringLiteral("Questoes"),
                  {{QStringLiteral("ApIdTpEqQst"), type},
                   {QStringLiteral("TpQuestao"), 1},
                   {QStringLiteral("Questao"), text},
                   {QStringLiteral("Gravidade"), 1},
                   {QStringLiteral("PosQst"), 999}});
}

}   // namespace testrows
