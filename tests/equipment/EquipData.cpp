#include "EquipData.h"

#include "Fixtures.h"
#include "app/SchemaDescription.h"
#include "db/Query.h"

namespace equiptest {

void buildReferenceDatabase(db::Connection &connection, int installations)
{
    fixtures::Spec spec;
    spec.installations = installations;
    spec.equipmentPerInstallation = 0;
    spec.formsPerInstallation = 0;
    spec.worksPerInstallation = 0;
    fixtures::build(connection, spec);
    connection.setSchema(&tarneloSchema());   // keys of new rows are read back through it
}

qint64 addEquip(db::Connection &connection, const EquipRow &row)
{
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select * from Equip Where IdRegEq = 0"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), row.installation);
    q.setValue(QStringLiteral("ApTpEq"), row.type);
    q.setValue(QStringLiteral("ActivoEq"), row.active);
    q.setValue(QStringLiteral("DataUltVist"), row.lastInspection);
    q.setValue(QStringLiteral("CodEquip"), row.code);
    q.setValue(QStringLiteral("DesigEq"), row.designation);
    q.setValue(QStringLiteral("Piso"), row.floor);
    q.setValue(QStringLiteral("CodFab"), row.manufacturer);
    q.setValue(QStringLiteral("IdFicha"), row.card);
    q.setValue(QStringLiteral("IdPosPlanta"), row.planPosition);
    q.setValue(QStringLiteral("ApIdEqTroca"), row.exchangedWith);
    q.setValue(QStringLiteral("Nivel"), row.level);
    q.setValue(QStringLiteral("Obs"), row.notes);
    q.post();
    return q.asInt(QStringLiteral("IdRegEq"));
}

void addAnswer(db::Connection &connection, const AnswerRow &row)
{
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select * from Historial Where IdRegHis = 0"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstHis"), row.installation);
    q.setValue(QStringLiteral("ApEquipHis"), row.equipment);
    q.setValue(QStringLiteral("ApQuestaoHis"), row.question);
    q.setValue(QStringLiteral("DataHis"), row.when);
    q.setValue(QStringLiteral("Resposta"), row.code);
    q.setValue(QStringLiteral("RespTxt"), row.text);
    q.setValue(QStringLiteral("IdUtiliz"), row.inspector);
    q.setValue(QStringLiteral("SitParaResolv"), row.open);
    q.post();
}

qint64 count(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    return q.value(0, q.fieldNames().constFirst()).toLongLong();
}

QDateTime at(int y, int m, int d, int hh, int mm, int ss, int ms)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms));
}

} // namespace equiptest
