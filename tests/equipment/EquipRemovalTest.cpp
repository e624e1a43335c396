// Removal of the current equipment with the rows that depend on it, in one
// transaction.
#include "WindowFixture.h"

#include "equipment/logic/EquipRemoval.h"
#include "tests/support/RouteRows.h"

#include <QPushButton>

using namespace equiptest;

namespace {

// Fixture run once per database backend through the TARNELO_INSTANTIATE_BACKENDS line at the end.
// GetParam() names the backend, and refuseDeletingAnswers uses it to pick the trigger syntax.
class EquipRemoval : public WindowTest {
protected:
    // An equipment with two validity records, a place on a route, a photograph and three answers.
    qint64 addWithDependents(const char *code, const QDateTime &seen)
    {
        // The code doubles as the designation. The returned id is the key that dependents() counts
        // rows by.
        const qint64 id = addEquip(connection(), {.lastInspection = seen, .code = code, .designation = code});
        // Processes 1 and 3 give two EquipProcVal rows, which is the 2 at the head of `all`.
        for (const qint32 process : {1, 3})
            addValidity(connection(), id, process, at(2024, 6, 1, 23, 59, 59, 99), at(2025, 6, 1, 23, 59, 59, 99));
        addRouteEntry(connection(), 1, 1, id, 1);
        addPhoto(connection(), QStringLiteral("FotosVst"), id, seen, QByteArray("\xff\xd8\xff\xe0 jpeg"),
                 QStringLiteral("foto"));
        for (const qint32 question : {1, 2, 3})
            addAnswer(connection(), {.equipment = id, .question = question, .when = seen, .code = 2});
        return id;
    }

    // Rows that belong to one equipment, table by table.
    std::vector<qint64> dependents(qint64 id)
    {
        const QString n = QString::number(id);
        // The counts come in the same table order as the statements that equipRemovalStatements
        // builds, so `all` and `none` line up with them position by position.
        return {count(connection(), "Select Count(*) from EquipProcVal where ApEqVal = " + n),
                count(connection(), "Select Count(*) from EquipRot where ApIdEqER = " + n),
                count(connection(), "Select Count(*) from FotosVst where ApEqObrFt = " + n),
                count(connection(), "Select Count(*) from Historial where ApEquipHis = " + n),
                count(connection(), "Select Count(*) from Equip where IdRegEq = " + n)};
    }
    // The counts left by addWithDependents: 2 validity rows, 1 route entry, 1 photo, 3 answers
    // (questions 1, 2 and 3) and the equipment row itself.
    const std::vector<qint64> all{2, 1, 1, 3, 1};
    const std::vector<qint64> none{0, 0, 0, 0, 0};

    // Makes the database refuse to delete answers, after the earlier statements ran.
    void refuseDeletingAnswers()
    {
        // Historial is the fourth of the five deletes, so when it fails the first three have
        // already run. The test can then see whether they were rolled back. SQLite takes the abort
        // inline in the trigger; the plpgsql branch needs a function first and then a
        // statement-level trigger that calls it.
        if (GetParam() == testsupport::Backend::SQLite) {
            database().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON Historial "
                                              "BEGIN SELECT RAISE(ABORT, 'apagar respostas recusado'); END"));
        } else {
            database().execute(QStringLiteral("CREATE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS "
                                              "$$ BEGIN RAISE EXCEPTION 'apagar respostas recusado'; END $$"));
            database().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON Historial "
                                              "FOR EACH STATEMENT EXECUTE FUNCTION recusa()"));
        }
    }
};

// Every child table is emptied before the Equip row. The parent goes last, after each table that
// refers to it by id.
TEST(EquipRemovalStatements, ChildrenFirstTheEquipmentLast)
{
    EXPECT_EQ(equipment::equipRemovalStatements(42),
              QStringList({"Delete from EquipProcVal where ApEqVal = 42", "Delete from EquipRot where ApIdEqER = 42",
                           "Delete from FotosVst where ApEqObrFt = 42", "Delete from Historial where ApEquipHis = 42",
                           "Delete from Equip where IdRegEq = 42"}));
}

// Two equipment with identical dependents; the window opens on the first as current. With the
// default scripted answer the removal goes ahead, and only the first equipment's rows must go.
TEST_P(EquipRemoval, ConfirmedRemovalTakesEveryDependentRowAndOnlyThose)
{
    context.serviceMode = true;
    const qint64 first = addWithDependents("R-1", at(2025, 1, 1));
    const qint64 second = addWithDependents("R-2", at(2025, 1, 2));
    TFExtintores &w = open(1);
    // One click must ask exactly one question, and its text carries the id of the current
    // equipment.
    w.BtRemoverVist->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(),
              QStringLiteral("<br><br><br>Atenção vai apagar:<br>* o equipamento com id: %1 <br>"
                             "* todo o historial associado a este equipamento<br>"
                             "<br>Confirma operação ?")
                  .arg(first));
    // The first equipment loses every row in all five tables while the second keeps all of its
    // rows. The reloaded list then shows only R-2.
    EXPECT_EQ(dependents(first), none);
    EXPECT_EQ(dependents(second), all);
    EXPECT_EQ(codes(w), QStringList({"R-2"}));
    EXPECT_TRUE(messages.isEmpty());
}

// Any answer other than the default one leaves all five tables and the list as they were.
TEST_P(EquipRemoval, AnyOtherAnswerRemovesNothing)
{
    context.serviceMode = true;
    const qint64 id = addWithDependents("R-1", at(2025, 1, 1));
    TFExtintores &w = open(1);
    questionAnswer = 2;
    w.BtRemoverVist->click();
    EXPECT_EQ(dependents(id), all);
    EXPECT_EQ(codes(w), QStringList({"R-1"}));
}

// The trigger makes the fourth delete fail. The counts still equal `all`, so the three earlier
// deletes were undone with it, and the database's error text reaches the single message.
TEST_P(EquipRemoval, AFailureHalfWayLeavesEverythingAndIsReported)
{
    context.serviceMode = true;
    const qint64 id = addWithDependents("R-1", at(2025, 1, 1));
    refuseDeletingAnswers();
    TFExtintores &w = open(1);
    w.BtRemoverVist->click();
    EXPECT_EQ(dependents(id), all);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("apagar respostas recusado")))
        << messages.first().toStdString();
    EXPECT_EQ(codes(w), QStringList({"R-1"}));

    // The connection is still usable afterwards.
    database().execute(QStringLiteral("DROP TRIGGER recusa")
                       + (GetParam() == testsupport::Backend::SQLite ? QString() : QStringLiteral(" ON Historial")));
    // Once the trigger is dropped (PostgreSQL's DROP TRIGGER needs the ON clause, SQLite's takes
    // none), a second click removes everything. So the failed attempt left no transaction open on
    // the connection.
    w.BtRemoverVist->click();
    EXPECT_EQ(dependents(id), none);
}

// Outside service mode the button is disabled. In service mode a window of type 2 lists nothing
// here, so the click only reports that and asks no question.
TEST_P(EquipRemoval, OnlyInServiceModeAndNeverOnAnEmptyList)
{
    addWithDependents("R-1", at(2025, 1, 1));
    EXPECT_FALSE(open(1).BtRemoverVist->isEnabled());
    context.serviceMode = true;
    TFExtintores &w = open(2);
    ASSERT_TRUE(w.BtRemoverVist->isEnabled());
    w.BtRemoverVist->click();
    EXPECT_EQ(messages, QStringList({QStringLiteral("Não tem registos para remover...")}));
    EXPECT_TRUE(questions.isEmpty());
}

TARNELO_INSTANTIATE_BACKENDS(EquipRemoval);

}   // namespace
