// Every removal cascade while another session writes a row that refers to
// what is removed (the field client's answer or photograph, another desk's
// route entry) in a transaction still open when the removal starts and
// committed while it runs: the row goes with the rest, none is left behind
// referring to nothing. PostgreSQL: an SQLite writer holds the whole file.

#include "admin/logic/ServiceRepairs.h"
#include "equipment/logic/EquipRemoval.h"
#include "logic/SchemaDescription.h"
#include "tests/support/Rows.h"
#include "tests/support/WriterDuringWork.h"
#include "works/logic/InspectionFormsSql.h"
#include "works/logic/RoutesSql.h"
#include "works/logic/WorksRemoval.h"

#include <functional>

namespace {

using testrows::addRow;
using testrows::count;

struct Case {
    const char *what;
    // Makes what is removed; returns its id.
    std::function<qint64(db::Connection &)> make;
    std::function<void(db::Connection &, qint64 id)> remove;
    const char *write;   // the other session's row; %1 is the id
    const char *left;    // "Select Count(*) ..." of the rows referring to it
    // What the other session writes next in the same transaction, once the
    // removal waits for it; %1 is the id.
    std::vector<const char *> further = {};
};

qint64 anEquipment(db::Connection &c)
{
    return testrows::addEquip(c, testrows::equipRow(QStringLiteral("EXT-1"), 1));
}

TEST(RemovalWhileAnotherSessionWrites, WhatIsWrittenMeanwhileGoesWithTheRest)
{
    const Case cases[] = {
        {"an answer to the equipment", anEquipment, equipment::removeEquipment,
         "INSERT INTO Historial (ApIdInstHis, ApEquipHis, ApQuestaoHis, DataHis, Resposta) "
         "VALUES (1, %1, 1, '2025-03-05 10:00:00', 2)",
         "Select Count(*) from Historial where ApEquipHis = %1"},
        {"a photograph of the equipment", anEquipment, equipment::removeEquipment,
         "INSERT INTO FotosVst (DataFt, ApEqObrFt) VALUES ('2025-03-05 10:00:00', %1)",
         "Select Count(*) from FotosVst where ApEqObrFt = %1"},
        // The field client's inspection: an answer, its photograph and the
        // stamp on the item, one transaction.
        {"an inspection of the equipment",
         anEquipment,
         equipment::removeEquipment,
         "INSERT INTO Historial (ApIdInstHis, ApEquipHis, ApQuestaoHis, DataHis, Resposta) "
         "VALUES (1, %1, 1, '2025-03-05 10:00:00', 2)",
         "Select (Select Count(*) from Historial where ApEquipHis = %1) + "
         "(Select Count(*) from FotosVst where ApEqObrFt = %1) + (Select Count(*) from Equip where IdRegEq = %1)",
         {"INSERT INTO FotosVst (DataFt, ApEqObrFt) VALUES ('2025-03-05 10:00:00', %1)",
          "UPDATE Equip SET DataUltVist = '2025-03-05 10:00:00' WHERE IdRegEq = %1"}},
        {"an answer to the work",
         [](db::Connection &c) {
             return addRow(c, QStringLiteral("Obras"), {{"ApIdInstObr", 1}, {"NomeObr", "Loja 12"}});
         },
         works::removeWork,
         "INSERT INTO HistorialObr (ApIdInstHisObr, ApObra, ApQuestaoHisObr, DataHisObr, RespostaObr) "
         "VALUES (1, %1, 1, '2025-03-05 10:00:00', 2)",
         "Select Count(*) from HistorialObr where ApObra = %1"},
        {"an answer in the installation whose data is removed",
         [](db::Connection &) { return qint64(repairs::kRemovedInstallation); },
         [](db::Connection &c, qint64 id) { repairs::removeInstallationData(c, qint32(id)); },
         "INSERT INTO Historial (ApIdInstHis, ApEquipHis, ApQuestaoHis, DataHis, Resposta) "
         "VALUES (%1, 1, 1, '2025-03-05 10:00:00', 2)",
         "Select Count(*) from Historial where ApIdInstHis = %1"},
        {"a route entry of the form",
         [](db::Connection &c) {
             return addRow(c, QStringLiteral("VistForm"), {{"ApIdInstVst", 1}, {"DesigVst", "Ronda"}});
         },
         works::removeForm,
         "INSERT INTO EquipRot (ApIdInstER, ApIdVistER, ApIdRotER, ApIdEqER, PosER) VALUES (1, %1, 1, 1, 10)",
         "Select Count(*) from EquipRot where ApIdVistER = %1"},
        {"an entry of the route",
         [](db::Connection &c) {
             return addRow(c, QStringLiteral("Roteiro"), {{"ApIdInstRt", 1}, {"ApIdVistRt", 1}, {"DesigRot", "P0"}});
         },
         works::removeRoute,
         "INSERT INTO EquipRot (ApIdInstER, ApIdVistER, ApIdRotER, ApIdEqER, PosER) VALUES (1, 1, %1, 1, 10)",
         "Select Count(*) from EquipRot where ApIdRotER = %1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestDatabase database(testsupport::Backend::PostgreSQL, &tarneloSchema());
        db::Connection &connection = database.connection();
        const qint64 id = c.make(connection);
        QStringList further;
        for (const char *statement : c.further)
            further << QString::fromUtf8(statement).arg(id);
        testsupport::WriterDuringWork writer(database, QString::fromUtf8(c.write).arg(id), further);
        writer.during([&] { c.remove(connection, id); });
        EXPECT_EQ(count(connection, QString::fromUtf8(c.left).arg(id)), 0);
    }
}

// Two desks removing at once rows that share no table row: an equipment of
// installation 1 and the data of another installation. Each removal holds its
// tables in the one order of the program, so one waits for the other and both
// end. The equipment's removal is held halfway by a third session's lock on
// one of its route entries, while the installation's removal starts.
TEST(TwoRemovalsAtOnce, BothEndAndLeaveNothingBehind)
{
    testsupport::TestDatabase database(testsupport::Backend::PostgreSQL, &tarneloSchema());
    db::Connection &connection = database.connection();
    const qint64 item = anEquipment(connection);
    addRow(connection, QStringLiteral("EquipRot"),
           {{"ApIdInstER", 1}, {"ApIdVistER", 1}, {"ApIdRotER", 1}, {"ApIdEqER", item}, {"PosER", 10}});
    const qint64 other = testrows::addEquip(
        connection, testrows::equipRow(QStringLiteral("EXT-8"), 1, 1, repairs::kRemovedInstallation));
    addRow(connection, QStringLiteral("EquipProcVal"),
           {{"ApIdInstVal", repairs::kRemovedInstallation}, {"ApEqVal", other}, {"ApProcVal", 1}});

    // The holder keeps the equipment's removal waiting at its route entries;
    // once the installation's removal waits too, the holder lets go.
    testsupport::WriterDuringWork holder(
        database, QStringLiteral("SELECT 1 FROM EquipRot WHERE ApIdEqER = %1 FOR UPDATE").arg(item));
    holder.during([&] {
        testsupport::OtherDesk desk(database);
        desk.startAndWaitUntilHeld([item](db::Connection &c) { equipment::removeEquipment(c, item); });
        repairs::removeInstallationData(connection, repairs::kRemovedInstallation);
        EXPECT_EQ(desk.finish(), QString());
    });
    EXPECT_EQ(count(connection, QStringLiteral("Select Count(*) from Equip where IdRegEq = %1").arg(item)), 0);
    EXPECT_EQ(count(connection, QStringLiteral("Select Count(*) from EquipRot where ApIdEqER = %1").arg(item)), 0);
    EXPECT_EQ(
        count(connection,
              QStringLiteral("Select Count(*) from Equip where ApIdInstEq = %1").arg(repairs::kRemovedInstallation)),
        0);
    EXPECT_EQ(count(connection,
                    QStringLiteral("Select Count(*) from EquipProcVal where ApIdInstVal = %1")
                        .arg(repairs::kRemovedInstallation)),
              0);
}

}   // namespace
