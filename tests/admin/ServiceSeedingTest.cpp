// The tools that create and seed installations, on both databases: which
// installations, links and users they write, that the users get a hash of the
// configured password and are linked by the ids they received, that a second
// run adds nothing, that installation 11 gets that very id or is refused, and
// that a failure half-way leaves nothing written.

#include "ServiceDesk.h"

#include "admin/logic/ServiceSeeding.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "tests/support/ListColumn.h"

#include <gtest/gtest.h>

namespace {

using servicetest::kNewUserPassword;

// The nine tables the two tools write; a snapshot of all of them taken before and after a run
// shows whether anything at all was added or changed.
const QStringList kTables = {QStringLiteral("Instalacao"),   QStringLiteral("GrpInst"),    QStringLiteral("InstQuest"),
                             QStringLiteral("InstQuestObr"), QStringLiteral("InstTpEq"),   QStringLiteral("InstProVal"),
                             QStringLiteral("Utilizadores"), QStringLiteral("UtilizInst"), QStringLiteral("UtilizGrp")};

// Runs on each backend through the instantiation below, with only installation 1 in the database.
// That is why the ids 1 to 9 and 12 found after the run show that the tool created 2 to 9.
class Seeding : public servicetest::ServiceDesk {
protected:
    int installations() const override { return 1; }

    // One column of a read, in its order.
    QVariantList column(const QString &statement) { return testrows::column<QVariant>(connection(), statement); }

    // The rows of installation 1's links, which the tool only reads.
    QStringList installationOneLinks()
    {
        // Each entry is a table with a filter on installation 1. Comparing this snapshot before
        // and after the run shows the tool left the template's links as they were.
        return snapshot(
            {QStringLiteral("GrpInst Where ApInst = 1"), QStringLiteral("InstQuest Where ApIdInstIQ = 1"),
             QStringLiteral("InstQuestObr Where ApIdInstIQO = 1"), QStringLiteral("InstTpEq Where ApIdInstITE = 1"),
             QStringLiteral("InstProVal Where ApIdInstPV = 1"), QStringLiteral("UtilizInst Where ApInst = 1")});
    }
};

TEST_P(Seeding, CreatesInstallationsOneToNineSeededFromInstallationOne)
{
    // A question installation 1 does not ask; users already there, so that
    // the new users' ids are not 3 to 9; an installation beyond 9.
    database().execute(QStringLiteral("UPDATE InstQuest SET ActivaQst = 0 WHERE ApIdInstIQ = 1 AND ApQuestIQ = 3"));
    for (int i = 0; i < 9; ++i)
        testrows::addRow(connection(), QStringLiteral("Utilizadores"),
                         {{QStringLiteral("NomeUtilizador"), QStringLiteral("Antigo %1").arg(i)}});
    database().execute(QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES (12, 'Outra')"));
    // Everything read here is taken before the tool runs, so the later comparisons are against the
    // template as it was, not as the tool may have left it.
    const QStringList linksOfOne = installationOneLinks();
    const QVariantList templateQuestions =
        column(QStringLiteral("Select ApQuestIQ from InstQuest Where ApIdInstIQ = 1 Order By IdRegIQ"));
    const QVariantList templateWorks =
        column(QStringLiteral("Select ApQuestIQO from InstQuestObr Where ApIdInstIQO = 1 Order By IdRegIQO"));
    const qint64 templateProcesses = count(QStringLiteral("Select Count(*) from InstProVal Where ApIdInstPV = 1"));
    // Guards against an empty template, which would let every per-installation comparison below
    // pass without checking anything.
    ASSERT_GT(templateQuestions.size(), 3);
    ASSERT_GT(templateWorks.size(), 0);
    ASSERT_GT(templateProcesses, 0);
    // The count before the run. Only installations 3 to 9 get a user, so the total must grow by
    // exactly 7.
    const qint64 usersBefore = count(QStringLiteral("Select Count(*) from Utilizadores"));

    TFParametrizarAplicacao &w = open();
    w.BtCriarNovasInst->click();

    // One message when the run starts and one when it ends, and nothing between them.
    EXPECT_EQ(user->plainMessages(),
              (QStringList{QStringLiteral("Criar novas instalações..."), QStringLiteral("Instalações criadas...")}));
    // The button is enabled again once the run ends, so the tool can be run a second time at the
    // end of this test.
    EXPECT_TRUE(w.BtCriarNovasInst->isEnabled());
    // Installation 1 renamed, 2 to 9 created with those ids; 12 untouched.
    QVariantList names;
    // The tool's own list of names is used for installations 1 to 9, in id order, and "Outra"
    // follows as installation 12.
    for (const QString &name : seeding::installationNames())
        names << name;
    names << QStringLiteral("Outra");
    EXPECT_EQ(column(QStringLiteral("Select NomeInstalacao from Instalacao Order By IdRegInst")), names);
    EXPECT_EQ(column(QStringLiteral("Select IdRegInst from Instalacao Order By IdRegInst")),
              (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 12}));
    EXPECT_EQ(installationOneLinks(), linksOfOne);

    // Installations 2 to 9 are each checked against the template captured above.
    for (int k = 2; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // Each new installation belongs only to group 1.
        EXPECT_EQ(column(QStringLiteral("Select ApGrp from GrpInst Where ApInst = %1").arg(k)), QVariantList{1});
        // Every template question, in the template's order, and every one asked.
        EXPECT_EQ(
            column(QStringLiteral("Select ApQuestIQ from InstQuest Where ApIdInstIQ = %1 Order By IdRegIQ").arg(k)),
            templateQuestions);
        // No row in a copy is inactive, so question 3, which was switched off in installation 1,
        // is asked in every copy.
        EXPECT_EQ(
            count(QStringLiteral("Select Count(*) from InstQuest Where ApIdInstIQ = %1 AND ActivaQst <> 1").arg(k)), 0);
        // Only the active work rows are compared, in the order they were inserted.
        EXPECT_EQ(column(QStringLiteral("Select ApQuestIQO from InstQuestObr Where ApIdInstIQO = %1 "
                                        "AND ActivaQstIQO = 1 Order By IdRegIQO")
                             .arg(k)),
                  templateWorks);
        // All ten equipment types, 1 to 10, whatever the template holds.
        EXPECT_EQ(
            column(QStringLiteral("Select ApTpEqITE from InstTpEq Where ApIdInstITE = %1 Order By ApTpEqITE").arg(k)),
            (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // This counts the copy's process rows whose process and type pair also exists in
        // installation 1. Together with the plain count below, it shows the copy has the same
        // number of rows and none from outside the template.
        EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstProVal t Where t.ApIdInstPV = %1 AND EXISTS "
                                       "(Select 1 from InstProVal e Where e.ApIdInstPV = 1 "
                                       "AND e.ApTpProcPV = t.ApTpProcPV AND e.ApTpEqPV = t.ApTpEqPV)")
                            .arg(k)),
                  templateProcesses);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstProVal Where ApIdInstPV = %1").arg(k)),
                  templateProcesses);
    }
    // Installation 12 is outside 1 to 9 and gets no equipment types.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstTpEq Where ApIdInstITE = 12")), 0);

    // The users, each linked by the id it received, with a hash of the configured password.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from Utilizadores")), usersBefore + 7);
    // Users start at installation 3, named "Ut. Inst.3" to "Ut. Inst.9". That is seven users, and
    // 1 and 2 get none.
    for (int k = 3; k <= 9; ++k) {
        SCOPED_TRACE(k);
        db::Query u(&connection());
        u.addSql(QStringLiteral("Select * from Utilizadores Where NomeUtilizador = :PAR_NOME"));
        u.setText(QStringLiteral("PAR_NOME"), QStringLiteral("Ut. Inst.%1").arg(k));
        u.open();
        // Exactly one user of that name, so a second run or a duplicate insert would show up here.
        ASSERT_EQ(u.recordCount(), 1);
        const qint64 id = u.asInt(QStringLiteral("IdRegUtiliz"));
        // The users added earlier move the id counter, so an id equal to k would mean the link
        // used the installation number and not the id the user received.
        EXPECT_NE(id, k);
        EXPECT_TRUE(passwordhash::isHash(u.asString(QStringLiteral("Password"))));
        EXPECT_TRUE(passwordhash::verify(u.asString(QStringLiteral("Password")), kNewUserPassword));
        // EMail is stored as an empty string, not as NULL.
        EXPECT_FALSE(u.isNull(QStringLiteral("EMail")));
        EXPECT_EQ(u.asString(QStringLiteral("EMail")), QString());
        // DataEntrada was set at seeding time, so it falls within ten minutes (600 s) of now.
        EXPECT_LT(u.asDateTime(QStringLiteral("DataEntrada")).secsTo(QDateTime::currentDateTime()), 600);
        EXPECT_EQ(snapshot({QStringLiteral("UtilizInst Where ApUtiliz = %1").arg(id)}).size(), 1);
        // The user is linked to his own installation k, with Estado 1.
        EXPECT_EQ(count(QStringLiteral("Select Count(*) from UtilizInst Where ApUtiliz = %1 AND ApInst = %2 "
                                       "AND Estado = 1")
                            .arg(id)
                            .arg(k)),
                  1);
    }

    // A second run finds everything there and adds nothing.
    const QStringList after = snapshot(kTables);
    // A second click with everything already present must leave every table identical to the first
    // run's result.
    w.BtCriarNovasInst->click();
    EXPECT_EQ(snapshot(kTables), after);
}

TEST_P(Seeding, AFailureHalfWayWritesNothing)
{
    database().execute(QStringLiteral("DROP TABLE InstProVal"));   // the last table the tool writes
    // kTables.mid(0, 5) takes Instalacao to InstTpEq and mid(6) takes Utilizadores to UtilizGrp.
    // Together they skip only InstProVal, index 5, which no longer exists.
    const QStringList before = snapshot(kTables.mid(0, 5) + kTables.mid(6));

    TFParametrizarAplicacao &w = open();
    w.BtCriarNovasInst->click();

    const QStringList shown = user->plainMessages();
    // One start message and one failure message; the failure's text carries the database error
    // after a newline.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Criar novas instalações..."));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("As instalações não foram criadas: nada foi gravado.\n")))
        << shown[1].toStdString();
    // Even the tables written before InstProVal are unchanged, so the whole run was undone as one.
    EXPECT_EQ(snapshot(kTables.mid(0, 5) + kTables.mid(6)), before);
    // The button is enabled again after a failure, so the user can retry.
    EXPECT_TRUE(w.BtCriarNovasInst->isEnabled());
}

// Uses the base fixture's default installations; the test only needs installation 11 to be absent
// before the first click.
class NewInstallation : public servicetest::ServiceDesk {};

TEST_P(NewInstallation, InstallationElevenWithItsLinksOrRefused)
{
    TFParametrizarAplicacao &w = open();
    w.BtInserirNovaInst->click();

    EXPECT_EQ(user->plainMessages(), QStringList{QStringLiteral("Actualizar tabela Utilizadores e UtilizInst")});
    // After a successful insert the button stays disabled on this screen.
    EXPECT_FALSE(w.BtInserirNovaInst->isEnabled());
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from Instalacao Where IdRegInst = 11")), 1);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from GrpInst Where ApInst = 11 AND ApGrp = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstProVal Where ApIdInstPV = 11")), 6);
    // The six process and equipment-type pairs, each present exactly once. With the count of 6
    // above, there are no others.
    for (const auto &[process, type] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}})
        EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstProVal Where ApIdInstPV = 11 AND ApTpProcPV = %1 "
                                       "AND ApTpEqPV = %2")
                            .arg(process)
                            .arg(type)),
                  1);
    // With the DISTINCT count below, this shows questions 1 to 45 each appear once and each is
    // active.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstQuest Where ApIdInstIQ = 11 AND ActivaQst = 1 "
                                   "AND ApQuestIQ BETWEEN 1 AND 45")),
              45);
    EXPECT_EQ(count(QStringLiteral("Select Count(DISTINCT ApQuestIQ) from InstQuest Where ApIdInstIQ = 11")), 45);
    EXPECT_EQ(count(QStringLiteral("Select Count(DISTINCT ApQuestIQO) from InstQuestObr Where ApIdInstIQO = 11 "
                                   "AND ActivaQstIQO = 1 AND ApQuestIQO BETWEEN 1 AND 9")),
              9);
    // Exactly 9 work rows, all distinct, all active and numbered 1 to 9.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstQuestObr Where ApIdInstIQO = 11")), 9);
    EXPECT_EQ(count(QStringLiteral("Select Count(DISTINCT ApTpEqITE) from InstTpEq Where ApIdInstITE = 11")), 10);
    // Ten rows and ten distinct types, so there are no duplicate types.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from InstTpEq Where ApIdInstITE = 11")), 10);
    // Unlike the seeding tool, this one creates no "Ut. Inst." users.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) from Utilizadores Where NomeUtilizador LIKE 'Ut. Inst.%'")), 0);

    // The next installation the database creates comes after 11.
    EXPECT_EQ(testrows::addRow(connection(), QStringLiteral("Instalacao"),
                               {{QStringLiteral("NomeInstalacao"), QStringLiteral("Seguinte")}}),
              12);

    // Installation 11 is there: a new screen refuses and writes nothing.
    const QStringList before = snapshot(kTables);
    // Clearing the messages lets the check below see only the refusal.
    user->messages.clear();
    // A fresh screen, so the refusal comes from the database already holding 11 and not from the
    // disabled button.
    TFParametrizarAplicacao &again = open();
    again.BtInserirNovaInst->click();
    EXPECT_EQ(user->plainMessages(), QStringList{QStringLiteral("A instalação 11 já existe: nada foi gravado.")});
    EXPECT_EQ(snapshot(kTables), before);
}

// Each fixture runs once per backend, so every test runs on both databases.
TARNELO_INSTANTIATE_BACKENDS(Seeding);
TARNELO_INSTANTIATE_BACKENDS(NewInstallation);

}   // namespace
