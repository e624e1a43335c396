// The works page of the configuration window and the works editor on both
// databases: the list loaded only when the page is entered, its choosers, the
// editor's proposed and stored dates, the name check, and the removal.
#include "WorksFixture.h"

#include "db/Query.h"
#include "logic/SqlLines.h"
#include "tests/support/RefusedCommits.h"
#include "works/InsAltObras.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace workstest;

namespace {

// Fixture for the works page, with two readers that query Obras by IdRegObr straight from the
// connection instead of through the page's list, so checks see what was actually written.
class ConfObras : public WorksTest {
protected:
    // The stored row of a work.
    QVariant stored(qint64 id, const QString &field)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Obras Where IdRegObr = ") + QString::number(id));
        q.open();
        // A missing row and a NULL field both come back as an invalid QVariant, so this helper
        // cannot tell the two apart.
        return q.isEmpty() ? QVariant() : (q.isNull(field) ? QVariant() : q.value(field));
    }
    QDateTime storedMoment(qint64 id, const QString &field)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Obras Where IdRegObr = ") + QString::number(id));
        q.open();
        // A NULL field gives an invalid QDateTime. Two invalid values compare equal, so an
        // expected QDateTime() matches a NULL column.
        return q.isNull(field) ? QDateTime() : q.asDateTime(field);
    }
};

// The works list stays closed until RefrescarObras runs. After that, the order and state choosers
// requery it and the notes box follows the current row.
TEST_P(ConfObras, TheListWaitsForThePageAndFollowsItsChoosers)
{
    addWork(connection(), {.name = "Zeta", .lastInspection = at(2025, 1, 5), .notes = "nota Z"});
    addWork(connection(), {.name = "alfa", .lastInspection = at(2025, 1, 4), .notes = "nota a"});
    // With active set to 0, this work appears only under the state chooser's inactive item, never
    // in the default list.
    addWork(connection(), {.name = "parada", .lastInspection = at(2025, 1, 3), .active = 0});
    TConfObrasPage &p = openPage();
    // Opening the page builds the choosers but does not open MSQObras.
    EXPECT_FALSE(p.MSQObras.isActive());
    EXPECT_EQ(p.CBOrdenacao->currentText(), QStringLiteral("id."));
    EXPECT_EQ(p.CBDtVistoriado->count(), 6);

    p.RefrescarObras();   // entering the page
    // The default "id." order lists rows by id, which is insertion order here: Zeta was added
    // before alfa.
    EXPECT_EQ(names(p.MSQObras), QStringList({"Zeta", "alfa"}));
    EXPECT_EQ(p.EdObs->toPlainText(), QStringLiteral("nota Z"));
    p.BtSeguinteObr->click();
    EXPECT_EQ(p.EdObs->toPlainText(), QStringLiteral("nota a"));
    // Chooser item 4 puts alfa before Zeta, reversing the id order seen above.
    p.CBOrdenacao->setCurrentIndex(4);
    EXPECT_EQ(names(p.MSQObras), QStringList({"alfa", "Zeta"}));
    p.CBDtVistoriado->setCurrentIndex(5);   // "não activa"
    EXPECT_EQ(names(p.MSQObras), QStringList({"parada"}));
    // The work "parada" was added without notes, so the notes box is empty on it.
    EXPECT_EQ(p.EdObs->toPlainText(), QString());
}

TEST_P(ConfObras, ANewWorkProposesTodayAndStoresEveryDateAtMidnight)
{
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    const QDate today = QDate::currentDate();
    QDateTime proposedEnd;
    // The page hands its editor to this callback, which plays the user and returns the editor's
    // result.
    editor = [&](TFInsAltObras &ed) {
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("Inserir/alterar obras"));
        EXPECT_EQ(ed.LbInstalacao->text(), QStringLiteral("Instalação 1"));
        // Start and last inspection are both proposed at today's midnight.
        EXPECT_EQ(ed.EdDataInicio->dateTime(), QDateTime(today, QTime(0, 0)));
        EXPECT_EQ(ed.EdDataUltVist->dateTime(), QDateTime(today, QTime(0, 0)));
        // The proposed end is only captured here and checked after the editor closes, together
        // with the stored value.
        proposedEnd = ed.EdDataFim->dateTime();
        EXPECT_EQ(ed.active(), 1);
        // Saving with an empty name raises a message and leaves the result at 0, so the same
        // editor can still be filled in and saved.
        ed.BtGravar->click();   // no name yet: refused, the editor stays
        EXPECT_EQ(ed.result(), 0);
        ed.EdNomeObr->setText(QStringLiteral("  Loja 12  "));
        ed.EdPiso->setText(QStringLiteral("P2"));
        ed.EdObsObr->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        ed.BtGravar->click();
        return ed.result();
    };
    p.BtInserirObr->click();
    EXPECT_EQ(messages, QStringList({"Introduza a identificação da obra"}));
    // The proposed end is 30 days ahead at 23:59:59 and 99 ms. For example, a start of 1 March
    // proposes 31 March 23:59:59.099.
    EXPECT_EQ(proposedEnd, QDateTime(today.addDays(30), QTime(23, 59, 59, 99)));
    ASSERT_EQ(p.MSQObras.recordCount(), 1);
    const qint64 id = p.MSQObras.asInt(QStringLiteral("IdRegObr"));
    // The name is stored as typed, surrounding spaces included. Only an empty name is refused.
    EXPECT_EQ(stored(id, QStringLiteral("NomeObr")).toString(), QStringLiteral("  Loja 12  "));
    // The work takes the installation shown in the editor's label, here installation 1.
    EXPECT_EQ(stored(id, QStringLiteral("ApIdInstObr")).toInt(), 1);
    EXPECT_EQ(stored(id, QStringLiteral("ActivaObr")).toInt(), 1);
    EXPECT_EQ(stored(id, QStringLiteral("ObsObr")).toString(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(storedMoment(id, QStringLiteral("DataInicio")), QDateTime(today, QTime(0, 0)));
    EXPECT_EQ(storedMoment(id, QStringLiteral("DataUltVist")), QDateTime(today, QTime(0, 0)));
    // The end proposed at 23:59:59.099 is stored at midnight of the same day, so every stored date
    // loses its time.
    EXPECT_EQ(storedMoment(id, QStringLiteral("DataFim")), QDateTime(today.addDays(30), QTime(0, 0)));
}

// A new work that the database refuses only as it commits is said to be
// unsaved and is not listed; the next one is written.
TEST_P(ConfObras, ANewWorkRefusedAtItsCommitSaysSoAndIsNotListed)
{
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    editor = [](TFInsAltObras &ed) {
        ed.EdNomeObr->setText(QStringLiteral("Loja 12"));
        ed.BtGravar->click();
        return ed.result();
    };
    {
        // While this guard lives, commits that touch Obras fail. It goes out of scope at the
        // closing brace, so the second insert further down commits normally.
        const testsupport::RefusedCommits refused(database(), QStringLiteral("Obras"));
        p.BtInserirObr->click();
    }
    // The refused commit yields a single message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nada foi gravado"))) << messages.first().toStdString();
    EXPECT_TRUE(p.MSQObras.isEmpty());
    // The same editor callback runs again, now with no guard in place, and its row is written.
    p.BtInserirObr->click();
    EXPECT_EQ(names(p.MSQObras), QStringList({"Loja 12"}));
}

TEST_P(ConfObras, AlteringResetsTheTimesAndAnInactiveWorkLeavesTheActiveList)
{
    // These times are deliberately not midnight, for example 14:05:06.700, so the test can see
    // that re-saving drops them.
    const qint64 first = addWork(connection(),
                                 {.name = "Primeira",
                                  .lastInspection = at(2025, 2, 3, 14, 5, 6, 700),
                                  .start = at(2025, 1, 2, 8),
                                  .end = at(2025, 6, 30, 23, 59, 59, 99)});
    const qint64 second = addWork(connection(), {.name = "Segunda", .lastInspection = at(2025, 2, 4)});
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    editor = [](TFInsAltObras &ed) {
        EXPECT_EQ(ed.EdNomeObr->text(), QStringLiteral("Primeira"));
        EXPECT_EQ(ed.EdDataUltVist->date(), QDate(2025, 2, 3));
        // Saving without any change still rewrites the three dates at midnight, as the checks
        // below show.
        ed.BtGravar->click();   // unchanged
        return ed.result();
    };
    p.BtAlterarObr->click();
    EXPECT_EQ(storedMoment(first, QStringLiteral("DataUltVist")), at(2025, 2, 3));
    EXPECT_EQ(storedMoment(first, QStringLiteral("DataInicio")), at(2025, 1, 2));
    EXPECT_EQ(storedMoment(first, QStringLiteral("DataFim")), at(2025, 6, 30));

    // Altering the second work keeps the list on it; saved inactive, it leaves the list.
    p.BtUltimoObr->click();
    editor = [](TFInsAltObras &ed) {
        ed.setActive(0);
        ed.BtGravar->click();
        return ed.result();
    };
    p.BtAlterarObr->click();
    EXPECT_EQ(stored(second, QStringLiteral("ActivaObr")).toInt(), 0);
    // Saved inactive, the second work falls out of the active list, which keeps the first.
    EXPECT_EQ(names(p.MSQObras), QStringList({"Primeira"}));
    // Counts the callbacks run: one for each alteration.
    EXPECT_EQ(editorRuns, 2);
}

// A work another desk removed while the page showed it: saving it says so
// once, writes nothing, and the list drops it.
TEST_P(ConfObras, SavingAWorkAnotherDeskRemovedDropsItFromTheList)
{
    const qint64 first = addWork(connection(), {.name = "Primeira", .lastInspection = at(2025, 2, 3)});
    addWork(connection(), {.name = "Segunda", .lastInspection = at(2025, 2, 4)});
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    // The row is deleted directly in the database while the page's list still holds it as its
    // current row.
    database().execute(QStringLiteral("Delete from Obras where IdRegObr = %1").arg(first));
    editor = [](TFInsAltObras &ed) {
        ed.EdPiso->setText(QStringLiteral("P3"));
        ed.BtGravar->click();
        return ed.result();
    };
    p.BtAlterarObr->click();
    // Exactly one message is raised, and the editor's change to Piso is not written.
    EXPECT_EQ(messages, QStringList{QStringLiteral("O registo já não existe...")});
    EXPECT_EQ(names(p.MSQObras), QStringList({"Segunda"}));
    // The grid's model also drops to one row, so the grid and the list agree after the requery.
    EXPECT_EQ(p.DBGridObr->model()->rowCount(), 1);
}

// A state the editor does not offer is shown unchosen and kept when saved.
TEST_P(ConfObras, AnOddStateIsKeptBySaving)
{
    const qint64 id = addWork(connection(), {.name = "Estado 2", .lastInspection = at(2025, 2, 3), .active = 2});
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    // The list is reopened on this one id, so its current row is the state-2 work even though the
    // page's state chooser offers only active and inactive.
    p.MSQObras.close();
    sqllines::reopen(
        p.MSQObras,
        {{QStringLiteral("Select * from Obras Where IdRegObr = :PAR_ID")}, {{QStringLiteral("PAR_ID"), id}}});
    editor = [](TFInsAltObras &ed) {
        // A state of -1 means no item of the editor's state chooser is selected.
        EXPECT_EQ(ed.active(), -1);
        ed.EdPiso->setText(QStringLiteral("P3"));
        ed.BtGravar->click();
        return ed.result();
    };
    p.BtAlterarObr->click();
    // The unoffered state 2 survives the save, while the edited Piso is written.
    EXPECT_EQ(stored(id, QStringLiteral("ActivaObr")).toInt(), 2);
    EXPECT_EQ(stored(id, QStringLiteral("Piso")).toString(), QStringLiteral("P3"));
}

TEST_P(ConfObras, RemovalAsksTakesTheAnswersAndKeepsThePhotographs)
{
    const qint64 id = addWork(connection(), {.name = "A remover", .lastInspection = at(2025, 2, 3)});
    addWorksAnswer(connection(), {.work = id, .question = 1, .when = at(2025, 2, 3), .code = 2});
    // A photo row tied to the work; removing the work leaves it in FotosObr.
    addWorksPhoto(connection(), id, at(2025, 2, 3), QByteArray("\xff\xd8\xff\xe0 jpeg"), QStringLiteral("foto"));
    // Set before openPage, because the remove button's enabled state is decided when the page
    // opens.
    context.serviceMode = true;
    TConfObrasPage &p = openPage();
    p.RefrescarObras();
    ASSERT_TRUE(p.BtRemoverObr->isEnabled());

    // Declining leaves every row in place; only the confirmation text is recorded.
    questionAnswer = 2;   // "Não"
    p.BtRemoverObr->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(),
              QStringLiteral("<br><br><br>Atenção vai apagar:<br>* obra<br>* todo o historial de "
                             "vistorias associadas a esta obra<br><br>Confirma operação ?"));
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from HistorialObr")), 1);

    // With answer 6 the removal proceeds: answers and the work are deleted, the photo stays and
    // the list empties.
    questionAnswer = 6;
    p.BtRemoverObr->click();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from HistorialObr")), 0);
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Obras")), 0);
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from FotosObr")), 1);
    EXPECT_TRUE(p.MSQObras.isEmpty());

    // On an empty list, removing and altering each raise only their own message, in that order.
    messages.clear();
    p.BtRemoverObr->click();
    p.BtAlterarObr->click();
    EXPECT_EQ(messages, QStringList({"Não tem registos...", "Não tem registos para alterar..."}));
}

TEST_P(ConfObras, RemovalIsForServiceModeOnly)
{
    // Without service mode, the remove button is disabled as soon as the page opens.
    EXPECT_FALSE(openPage().BtRemoverObr->isEnabled());
}

// Runs every test of this fixture once on each database backend the macro names.
TARNELO_INSTANTIATE_BACKENDS(ConfObras);

}   // namespace
