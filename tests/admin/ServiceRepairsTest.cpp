// The repairs and the removal of one installation's data, on both databases:
// route entries on route 0 of forms 6 and 9; every last-inspection stamp
// brought up to its newest answer, exactly as an answer-by-answer walk would;
// installation 8's equipment, routes, forms and answers removed with its works,
// photographs and links kept, or nothing removed when a statement fails.

#include "ServiceDesk.h"

#include "admin/logic/ServiceRepairs.h"
#include "db/Query.h"
#include "db/Script.h"
#include "tests/support/RouteRows.h"
#include "tests/support/WorksRows.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>

namespace {

using testrows::addAnswer;
using testrows::addEquip;
using testrows::AnswerRow;
using testrows::at;
using testrows::EquipRow;

// Fixture that places route entries and reads back each entry's route and each equipment's
// last-inspection stamp.
class Repairs : public servicetest::ServiceDesk {
protected:
    qint64 routeEntry(qint32 installation, qint32 form, qint32 route)
    {
        return testrows::addRouteEntry(connection(), form, route, 1, 1, installation);
    }

    qint64 routeOf(qint64 entry)
    {
        // count() is used here to read the one value the query returns, the entry's route id, not
        // to count rows.
        return count(QStringLiteral("Select ApIdRotER from EquipRot Where IdRegER = %1").arg(entry));
    }

    // Equipment id -> DataUltVist.
    std::map<qint64, QDateTime> stamps()
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select IdRegEq, DataUltVist from Equip"));
        q.open();
        std::map<qint64, QDateTime> found;
        for (q.first(); !q.eof(); q.next())
            found[q.asInt(QStringLiteral("IdRegEq"))] = q.asDateTime(QStringLiteral("DataUltVist"));
        return found;
    }
};

TEST_P(Repairs, RouteZeroOfFormsSixAndNineInEveryInstallation)
{
    // The entries on route 0 of form 6 in both installations and of form 9 in installation 2 are
    // the ones to move. Form 6 on route 3 and form 7 on route 0 must stay where they are.
    const qint64 six1 = routeEntry(1, 6, 0), six2 = routeEntry(2, 6, 0), nine = routeEntry(2, 9, 0);
    const qint64 placed = routeEntry(1, 6, 3), otherForm = routeEntry(1, 7, 0);

    TFParametrizarAplicacao &w = open();
    EXPECT_EQ(w.BtCorrigirRoteiro->text(), QStringLiteral("Corrigir Vale do Sol (Roteiro)"));
    w.BtCorrigirRoteiro->click();

    EXPECT_TRUE(user->messages.isEmpty());
    // Form 6 entries move to route 16 and form 9 entries to route 15, whatever the installation.
    EXPECT_EQ(routeOf(six1), 16);
    EXPECT_EQ(routeOf(six2), 16);
    EXPECT_EQ(routeOf(nine), 15);
    EXPECT_EQ(routeOf(placed), 3);
    EXPECT_EQ(routeOf(otherForm), 0);

    // A second click leaves the table as it was, since no form 6 or 9 entry is left on route 0.
    const QStringList after = snapshot({QStringLiteral("EquipRot")});
    w.BtCorrigirRoteiro->click();
    EXPECT_EQ(snapshot({QStringLiteral("EquipRot")}), after);
}

TEST_P(Repairs, LastInspectionTakesItsNewestLaterAnswer)
{
    EquipRow never;   // no stamp: takes its newest answer's
    const qint64 e1 = addEquip(connection(), never);
    EquipRow newer;   // stamped after its answers: stays
    newer.lastInspection = at(2024, 6, 1, 10);
    const qint64 e2 = addEquip(connection(), newer);
    EquipRow same;   // an answer at the very moment changes nothing
    same.lastInspection = at(2024, 3, 3, 9, 0, 0, 99);
    const qint64 e3 = addEquip(connection(), same);
    EquipRow older;   // another installation's, a millisecond behind its newest answer
    older.installation = 2;
    older.lastInspection = at(2024, 5, 5, 8);
    const qint64 e4 = addEquip(connection(), older);
    EquipRow unanswered;
    // With no answers and no stamp, this equipment keeps no stamp.
    const qint64 e5 = addEquip(connection(), unanswered);

    addAnswer(connection(), {.equipment = e1, .question = 1, .when = at(2024, 1, 2, 8)});
    addAnswer(connection(), {.equipment = e1, .question = 1, .when = at(2024, 2, 2, 8, 30)});
    addAnswer(connection(), {.equipment = e1, .question = 2, .when = at(2023, 12, 2)});
    addAnswer(connection(), {.equipment = e2, .question = 1, .when = at(2024, 5, 1)});
    addAnswer(connection(), {.equipment = e3, .question = 1, .when = at(2024, 3, 3, 9, 0, 0, 99)});
    addAnswer(connection(), {.equipment = e3, .question = 1, .when = at(2024, 3, 1)});
    addAnswer(connection(), {.equipment = e4, .question = 1, .when = at(2024, 5, 5, 8, 0, 0, 1), .installation = 2});
    addAnswer(connection(), {.equipment = 999, .question = 1, .when = at(2025, 1, 1)});   // its equipment is gone

    TFParametrizarAplicacao &w = open();
    w.BtSincrHistVst->click();

    // The closing message is the only plain message, and the button disables itself after one run.
    EXPECT_EQ(user->plainMessages(), QStringList{QStringLiteral("FIM...")});
    EXPECT_FALSE(w.BtSincrHistVst->isEnabled());
    const std::map<qint64, QDateTime> after = stamps();
    // e1 takes its newest answer across questions, not the newest answer of one question.
    EXPECT_EQ(after.at(e1), at(2024, 2, 2, 8, 30));
    EXPECT_EQ(after.at(e2), at(2024, 6, 1, 10));
    // e3 keeps its stamp: an answer at the same moment is not later, and its other answer is
    // older.
    EXPECT_EQ(after.at(e3), at(2024, 3, 3, 9, 0, 0, 99));
    // e4 moves forward by one millisecond, so the comparison keeps milliseconds, and installation
    // 2 is repaired too.
    EXPECT_EQ(after.at(e4), at(2024, 5, 5, 8, 0, 0, 1));
    EXPECT_FALSE(after.at(e5).isValid());
    // The answer for the missing id 999 creates no equipment row.
    EXPECT_EQ(after.size(), 5u);
}

// Many equipment and answers in random order: the result is the one an
// answer-by-answer walk gives, which the test computes itself.
TEST_P(Repairs, LastInspectionMatchesTheAnswerByAnswerWalk)
{
    // A fixed seed makes the data the same on every run.
    QRandomGenerator random(20261213);
    const QDateTime start = at(2024, 1, 1);
    // Each moment falls on a whole hour within 400 hours of the start, plus 0 to 999 ms. Answers
    // close together in time therefore differ only by milliseconds.
    const auto moment = [&] { return start.addMSecs(qint64(random.bounded(400)) * 3'600'000 + random.bounded(1000)); };
    std::map<qint64, QDateTime> expected;
    db::Transaction rows(connection());   // one commit for all the rows, not one each
    for (int i = 0; i < 60; ++i) {
        EquipRow row;
        // Installations alternate between 1 and 2. Every third equipment (i = 0, 3, 6, …) has no
        // stamp and starts invalid in expected.
        row.installation = 1 + i % 2;
        if (i % 3 != 0)
            row.lastInspection = moment();
        const qint64 id = addEquip(connection(), row);
        expected[id] = row.lastInspection.toDateTime();
    }
    for (int i = 0; i < 400; ++i) {
        // Answers to ids not in expected are skipped by the find below, as the repair must skip
        // them.
        const qint64 equipment = 1 + random.bounded(70);   // ids past 60 are of no equipment
        const QDateTime when = moment();
        addAnswer(connection(), {.equipment = equipment, .question = 1 + int(random.bounded(5)), .when = when});
        // The walk the repair must match: an answer replaces the expected stamp when there is
        // none, or when the answer is strictly later.
        if (const auto it = expected.find(equipment); it != expected.end())
            if (!it->second.isValid() || when > it->second)
                it->second = when;
    }
    rows.commit();

    open().BtSincrHistVst->click();

    // Comparing the whole map also shows that no equipment row was added or lost.
    EXPECT_EQ(stamps(), expected);
}

class Removal : public servicetest::ServiceDesk {
protected:
    // Nine installations let 7 and 9 sit on either side of the removed 8.
    int installations() const override { return 9; }

    // Every table the removal may touch, with its installation column.
    const std::vector<std::pair<QString, QString>> kTables = {
        {QStringLiteral("Equip"), QStringLiteral("ApIdInstEq")},
        {QStringLiteral("EquipProcVal"), QStringLiteral("ApIdInstVal")},
        {QStringLiteral("EquipRot"), QStringLiteral("ApIdInstER")},
        {QStringLiteral("Historial"), QStringLiteral("ApIdInstHis")},
        {QStringLiteral("HistorialObr"), QStringLiteral("ApIdInstHisObr")},
        {QStringLiteral("Roteiro"), QStringLiteral("ApIdInstRt")},
        {QStringLiteral("VistForm"), QStringLiteral("ApIdInstVst")},
        {QStringLiteral("Obras"), QStringLiteral("ApIdInstObr")},
        {QStringLiteral("Instalacao"), QStringLiteral("IdRegInst")},
        {QStringLiteral("GrpInst"), QStringLiteral("ApInst")},
        {QStringLiteral("InstTpEq"), QStringLiteral("ApIdInstITE")},
        {QStringLiteral("InstProVal"), QStringLiteral("ApIdInstPV")},
        {QStringLiteral("InstQuest"), QStringLiteral("ApIdInstIQ")},
        {QStringLiteral("InstQuestObr"), QStringLiteral("ApIdInstIQO")},
        {QStringLiteral("UtilizInst"), QStringLiteral("ApInst")}};
    // The seven tables whose rows of installation 8 are removed. The other tables in kTables must
    // keep their rows.
    const QStringList kRemoved = {QStringLiteral("Equip"),        QStringLiteral("EquipProcVal"),
                                  QStringLiteral("EquipRot"),     QStringLiteral("Historial"),
                                  QStringLiteral("HistorialObr"), QStringLiteral("Roteiro"),
                                  QStringLiteral("VistForm")};

    // Equipment, validity, form, route, route entry, answer, work, works answer
    // and photographs of both kinds in `installation`.
    void fill(qint32 installation)
    {
        const qint64 equip = addEquip(connection(), {.installation = installation, .code = QStringLiteral("E")});
        testrows::addValidity(connection(), equip, 1, at(2024, 1, 1), at(2025, 1, 1), installation);
        const qint64 form = testrows::addForm(connection(), QStringLiteral("Ronda"), 1, 1, installation);
        const qint64 route = testrows::addRoute(connection(), form, QStringLiteral("Piso 0"), 1, 1, installation);
        testrows::addRouteEntry(connection(), form, route, equip, 1, installation);
        addAnswer(connection(),
                  {.equipment = equip, .question = 1, .when = at(2024, 2, 2), .installation = installation});
        const qint64 work =
            testrows::addWork(connection(), {.name = QStringLiteral("Loja"), .installation = installation});
        testrows::addWorksAnswer(connection(), {.work = work, .when = at(2024, 2, 3), .installation = installation});
        // Photographs are keyed by equipment or work id, not by installation, so keptOfEight
        // snapshots both photo tables whole.
        testrows::addPhoto(connection(), QStringLiteral("FotosVst"), equip, at(2024, 2, 2), QByteArray(), QString());
        testrows::addPhoto(connection(), QStringLiteral("FotosObr"), work, at(2024, 2, 3), QByteArray(), QString());
    }

    QStringList rowsOf(qint32 installation, const QStringList &only = {})
    {
        QStringList tables;
        for (const auto &[table, column] : kTables)
            if (only.isEmpty() || only.contains(table))
                tables << QStringLiteral("%1 Where %2 = %3").arg(table, column).arg(installation);
        return snapshot(tables);
    }

    QStringList keptOfEight()
    {
        QStringList kept;
        for (const auto &[table, column] : kTables)
            if (!kRemoved.contains(table))
                kept << table;
        // The kept tables' rows of installation 8, plus both photo tables.
        return rowsOf(8, kept) + snapshot({QStringLiteral("FotosVst"), QStringLiteral("FotosObr")});
    }
};

TEST_P(Removal, InstallationEightLosesItsEquipmentRoutesFormsAndAnswers)
{
    fill(7);
    fill(8);
    fill(9);
    const QStringList seven = rowsOf(7), nine = rowsOf(9), kept = keptOfEight();
    // Guards against a vacuous pass: installation 8 must have rows in every removable table before
    // the click.
    ASSERT_FALSE(rowsOf(8, kRemoved).isEmpty());

    open().BtRemoverDadosInst->click();

    EXPECT_EQ(user->plainMessages(),
              (QStringList{QStringLiteral("ATENÇÃO ESTÁ A REMOVER OS DADOS DA INSTALAÇÃO 8"),
                           QStringLiteral("DADOS REMOVIDOS DEVE CARREGAR DE NOVO OS EQUIPAMENTOS 8")}));
    // None of the seven tables holds a row of installation 8 after the removal.
    EXPECT_EQ(rowsOf(8, kRemoved), QStringList());
    // The works stay without their answers; the photographs of both kinds stay.
    EXPECT_EQ(keptOfEight(), kept);
    // Installation 8's work row stays; only its answers are removed.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from Obras Where ApIdInstObr = 8")), 1);
    // Installations 7 and 9 on either side are untouched.
    EXPECT_EQ(rowsOf(7), seven);
    EXPECT_EQ(rowsOf(9), nine);
}

TEST_P(Removal, AFailureHalfWayRemovesNothing)
{
    fill(8);
    // Roteiro is then left out of the snapshot, because it no longer exists.
    database().execute(QStringLiteral("DROP TABLE Roteiro"));   // the sixth of the seven statements
    QStringList tables;
    for (const auto &[table, column] : kTables)
        if (table != QStringLiteral("Roteiro"))
            tables << table;
    const QStringList before = snapshot(tables);

    open().BtRemoverDadosInst->click();

    const QStringList shown = user->plainMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("ATENÇÃO ESTÁ A REMOVER OS DADOS DA INSTALAÇÃO 8"));
    // Only the fixed first sentence and its newline are checked; the rest of the message is not.
    EXPECT_TRUE(
        shown[1].startsWith(QStringLiteral("Os dados da instalação 8 não foram removidos: nada foi apagado.\n")))
        << shown[1].toStdString();
    // Every other table, including those whose deletes ran before the failure, is as before, so
    // the earlier deletes were undone.
    EXPECT_EQ(snapshot(tables), before);
}

// Both fixtures run once per database backend.
TARNELO_INSTANTIATE_BACKENDS(Repairs);
TARNELO_INSTANTIATE_BACKENDS(Removal);

}   // namespace
