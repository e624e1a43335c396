// Writing through the configuration window on both databases: forms and
// routes through their editors, their removal in one transaction, and the
// equipment of a route (insertion, removal, position).
#include "ConfFixture.h"

#include "tests/support/RefusedCommits.h"
#include "tests/support/TextArrival.h"

#include "works/InsAltRot.h"
#include "works/InsAltVist.h"

#include <QTest>
#include <limits>

using namespace conftest;

namespace {

// Helpers read the database straight through the fixture's connection, so what is checked is what
// was written and not what the window's lists show.
class ConfEditing : public ConfTest {
protected:
    // The table and key are put into the SQL text and only the id is bound. The result is the
    // field of the matching row, or a null QVariant when no row matches, so a removed row reads as
    // 0 or an empty string.
    QVariant stored(const QString &table, const QString &key, qint64 id, const QString &field)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from %1 Where %2 = :PAR_ID").arg(table, key));
        q.setInt(QStringLiteral("PAR_ID"), id);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(field);
    }
    // The entries of a route as "equipment code@position", in position order.
    QStringList entries(qint64 route)
    {
        db::Query q(&connection());
        // The join with Equip gives each entry its equipment code. Ordering by PosER and then
        // IdRegER keeps entries at equal positions in id order: in route A2, E3@10 is listed
        // before a later E5@10.
        q.addSql(QStringLiteral("Select CodEquip, PosER from EquipRot, Equip Where IdRegEq = ApIdEqER AND ApIdRotER = "
                                ":PAR_ROT Order By PosER, IdRegER"));
        q.setInt(QStringLiteral("PAR_ROT"), route);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString(QStringLiteral("CodEquip")) + QLatin1Char('@') + q.asString(QStringLiteral("PosER"));
        return out;
    }
    // Ticks the management set and shows "listar tds os equipamentos" or not.
    void manage(TFConfVistorias &w, bool allEquipment)
    {
        // click() toggles the box, so a second manage() would untick it; the double-click test
        // clicks it again for this. Filter index 1 lists all equipment, and index 0 lists only
        // equipment on no route.
        w.CBGestaoEqVist->click();
        w.CBFltVistoriado->setCurrentIndex(allEquipment ? 1 : 0);
    }
    void choose(TFConfVistorias &w, qint64 equipment)
    {
        // ASSERT_TRUE in a void helper ends only this helper and not the calling test.
        ASSERT_TRUE(w.MSEquip.locate(QStringLiteral("IdRegEq"), equipment));
    }
};

TEST_P(ConfEditing, AFormIsInsertedWithItsValuesAndAlteredInPlace)
{
    // The chooser is set after open() and is still the installation named in the form editor
    // below. The stored installation is nevertheless 1.
    TFConfVistorias &w = open();
    chooser = {2, QStringLiteral("Instalação 2")};
    formEditor = [](TFInsAltVist &ed) {
        EXPECT_EQ(ed.LbInstalacao->text(), QStringLiteral("Instalação 2"));
        EXPECT_EQ(ed.activaVst(), 1);
        EXPECT_TRUE(ed.EdPosVF->text().isEmpty());
        // The description is stored untrimmed; only one of blanks alone is refused (next test).
        ed.EdDesigVst->setText(QStringLiteral("  Nova  "));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtInserirVist->click();
    // The new form has the highest id, so Max(IdRegVst) finds it.
    const qint64 id = rows(QStringLiteral("Select Max(IdRegVst) from VistForm"));
    EXPECT_EQ(stored("VistForm", "IdRegVst", id, "DesigVst").toString(), QStringLiteral("  Nova  "));
    EXPECT_EQ(stored("VistForm", "IdRegVst", id, "PosVF").toInt(), 0);   // empty position
    EXPECT_EQ(stored("VistForm", "IdRegVst", id, "ApIdInstVst").toInt(), 1);
    // The list is ordered by position: "  Nova  " at 0, then positions 1 and 2. Form C is
    // inactive, so it is not listed.
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"  Nova  ", "Inspecção geral", "Secção B"}));

    // Altering: the editor shows the row; saving it as inactive drops it from the list.
    ASSERT_TRUE(w.MSVst.locate(QStringLiteral("IdRegVst"), formB));
    // Form B's editor shows its stored position 2 as text.
    formEditor = [](TFInsAltVist &ed) {
        EXPECT_EQ(ed.EdDesigVst->text(), QStringLiteral("Secção B"));
        EXPECT_EQ(ed.EdPosVF->text(), QStringLiteral("2"));
        ed.EdPosVF->setText(QStringLiteral("7"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarVist->click();
    EXPECT_EQ(stored("VistForm", "IdRegVst", formB, "PosVF").toInt(), 7);
    EXPECT_EQ(w.MSVst.asInt(QStringLiteral("IdRegVst")), formB);   // the list stays on it
    // With form B current, the route list shows only its route B1.
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Rampa"}));
    formEditor = [](TFInsAltVist &ed) {
        // Saving with activity 0 keeps the row but takes it out of the form list.
        ed.setActivaVst(0);
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarVist->click();
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"  Nova  ", "Inspecção geral"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(ConfEditing, TheFormEditorRefusesAnEmptyDescriptionAndTakesOnlyDigits)
{
    TFConfVistorias &w = open();
    formEditor = [this](TFInsAltVist &ed) {
        ed.EdDesigVst->setText(QStringLiteral("   "));
        ed.BtGravar->click();
        // A description of blanks alone is refused with one message, and the editor stays open for
        // more input.
        EXPECT_EQ(messages, QStringList({"Introduza:descrição da vistoria"}));
        // Typing "1a2-3" keeps only the digits: the letter and the minus sign are dropped, leaving
        // "123".
        QTest::keyClicks(ed.EdPosVF, QStringLiteral("1a2-3"));
        EXPECT_EQ(ed.EdPosVF->text(), QStringLiteral("123"));
        ed.BtCancelar->click();
        return ed.result();
    };
    w.BtInserirVist->click();
    // After cancelling there are still 4 forms: A, B, C and the one of installation 2.
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from VistForm")), 4);
}

// A position pasted or dropped keeps its digits; a pasted text without any
// leaves the stored position.
TEST_P(ConfEditing, APastedOrDroppedPositionKeepsOnlyItsDigits)
{
    TFConfVistorias &w = open();
    ASSERT_TRUE(w.MSVst.locate(QStringLiteral("IdRegVst"), formB));
    formEditor = [](TFInsAltVist &ed) {
        // The editor is shown so that the paste and the drop reach a visible line edit.
        ed.show();
        ed.EdPosVF->selectAll();
        // Pasting "sem número" over the selected "2" brings in no digit, so the field keeps "2"
        // and 2 is saved.
        testsupport::pasteInto(ed.EdPosVF, QStringLiteral("sem número"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarVist->click();
    EXPECT_EQ(stored("VistForm", "IdRegVst", formB, "PosVF").toInt(), 2);
    formEditor = [](TFInsAltVist &ed) {
        ed.show();
        ed.EdPosVF->end(false);
        // Dropping "posição 5" at the end appends only its digit, so "2" becomes "25".
        testsupport::dropOn(ed.EdPosVF, QStringLiteral("posição 5"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarVist->click();
    EXPECT_EQ(stored("VistForm", "IdRegVst", formB, "PosVF").toInt(), 25);
    EXPECT_TRUE(messages.isEmpty());
}

// A stored position longer than the editor lets one type is shown whole and
// saved back unchanged when only the description changes; a number the column
// cannot hold is refused.
TEST_P(ConfEditing, AStoredPositionOfAnyLengthIsKeptWhole)
{
    TFConfVistorias &w = open();
    for (const qint32 position :
         {-32768, 123456, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}) {
        SCOPED_TRACE(position);
        // Each position is stored directly, bypassing the editor, and the list is refreshed so
        // that the new form can be located.
        const qint64 id = addForm(connection(), QStringLiteral("Longa"), position);
        w.BtRefrescarVist->click();
        ASSERT_TRUE(w.MSVst.locate(QStringLiteral("IdRegVst"), id));
        // The lambda captures position by reference; this works because it runs within the same
        // loop turn.
        formEditor = [&](TFInsAltVist &ed) {
            EXPECT_EQ(ed.EdPosVF->text(), QString::number(position));
            ed.EdDesigVst->setText(QStringLiteral("Mais longa"));
            ed.BtGravar->click();
            return ed.result();
        };
        w.BtAlterarVist->click();
        // Both 16-bit limits and both 32-bit limits come back exactly as they were stored.
        EXPECT_EQ(stored("VistForm", "IdRegVst", id, "PosVF").toLongLong(), position);
        EXPECT_EQ(stored("VistForm", "IdRegVst", id, "DesigVst").toString(), QStringLiteral("Mais longa"));
    }
    EXPECT_TRUE(messages.isEmpty());

    // The longest position with one more digit typed.
    formEditor = [this](TFInsAltVist &ed) {
        ed.EdPosVF->end(false);
        QTest::keyClick(ed.EdPosVF, Qt::Key_Backspace);
        QTest::keyClicks(ed.EdPosVF, QStringLiteral("8"));
        ed.BtGravar->click();
        EXPECT_EQ(messages,
                  QStringList({QStringLiteral("O número 2147483648 de «Posição» não pode ser gravado: "
                                              "escolha um número entre -2147483648 e 2147483647.")}));
        EXPECT_EQ(ed.result(), 0) << "the editor stays open";
        ed.BtCancelar->click();
        return ed.result();
    };
    // The cancelled edit leaves the stored position at the qint32 maximum.
    w.BtAlterarVist->click();
    EXPECT_EQ(stored("VistForm", "IdRegVst", w.MSVst.asInt(QStringLiteral("IdRegVst")), "PosVF").toLongLong(),
              std::numeric_limits<qint32>::max());
}

TEST_P(ConfEditing, EmptyListsRefuseAlteringAndRemoving)
{
    // Service mode is set before open() builds the window from context.
    context.serviceMode = true;
    // Both deletes leave no form and no route in either installation.
    database().execute(QStringLiteral("Delete from VistForm"));
    database().execute(QStringLiteral("Delete from Roteiro"));
    TFConfVistorias &w = open();
    w.BtAlterarVist->click();
    w.BtRemoverVist->click();
    w.BtAlterarRot->click();
    w.BtRemoverRot->click();
    // Altering and removing give different messages, and each empty list gives its own pair.
    EXPECT_EQ(messages,
              QStringList({"Não tem registos para alterar...", "Não tem registos...",
                           "Não tem registos para alterar...", "Não tem registos..."}));
    // Refusal comes before any confirmation is asked.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_P(ConfEditing, ARouteIsInsertedOnTheCurrentFormAndAlteredKeepingIt)
{
    TFConfVistorias &w = open();
    // From form A, the next form is form B, whose only route B1 is at 5.
    w.BtSeguinteVist->click();   // form B
    routeEditor = [](TFInsAltRot &ed) {
        // A new route's editor offers position 10 and the active state.
        EXPECT_EQ(ed.EdPos->value(), 10);
        EXPECT_EQ(ed.activoRt(), 1);
        ed.EdDesigRot->setText(QStringLiteral("Telhado"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtInserirRot->click();
    // A second route at the same position is accepted, so the count at form B and position 10 is
    // 2.
    w.BtInserirRot->click();   // a second route at the same position
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where ApIdVistRt = %1 AND Pos = 10").arg(formB)), 2);
    // Routes are listed by position: Rampa at 5, then the two at 10.
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Rampa", "Telhado", "Telhado"}));

    ASSERT_TRUE(w.MSQRot.locate(QStringLiteral("IdRegRt"), routeB1));
    routeEditor = [](TFInsAltRot &ed) {
        EXPECT_EQ(ed.EdDesigRot->text(), QStringLiteral("Rampa"));
        EXPECT_EQ(ed.EdPos->value(), 5);
        ed.EdPos->setValue(40);
        ed.EdDesigRot->setText(QStringLiteral("Rampa norte"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarRot->click();
    EXPECT_EQ(stored("Roteiro", "IdRegRt", routeB1, "Pos").toInt(), 40);
    // Altering a route keeps its form.
    EXPECT_EQ(stored("Roteiro", "IdRegRt", routeB1, "ApIdVistRt").toLongLong(), formB);
    EXPECT_EQ(w.MSQRot.asInt(QStringLiteral("IdRegRt")), routeB1);
    // With B1 current, its entry list shows E4.
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E4"}));
}

TEST_P(ConfEditing, TheRouteEditorRefusesAPositionThatCannotBeStored)
{
    TFConfVistorias &w = open();
    routeEditor = [this](TFInsAltRot &ed) {
        ed.BtGravar->click();
        // An empty description is refused with a message, and the editor stays open.
        EXPECT_EQ(messages.value(0), QStringLiteral("Introduza:descrição do roteiro"));
        ed.EdDesigRot->setText(QStringLiteral("Longe"));
        // 40000 is above the 16-bit range, so the save is refused with a message naming the
        // number.
        ed.EdPos->setValue(40000);
        ed.BtGravar->click();
        EXPECT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages.value(1).contains(QStringLiteral("40000"))) << messages.value(1).toStdString();
        EXPECT_EQ(ed.result(), 0);   // still open
        // -32768, the lowest 16-bit value, is accepted and written.
        ed.EdPos->setValue(-32768);
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtInserirRot->click();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where Pos = -32768")), 1);
}

TEST_P(ConfEditing, RemovingAFormTakesItsRoutesAndEntriesAndNothingElse)
{
    context.serviceMode = true;
    TFConfVistorias &w = open();
    // With answer 2 nothing is removed and the form count stays at 4. With answer 6 the removal
    // goes through.
    questionAnswer = 2;
    w.BtRemoverVist->click();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from VistForm")), 4);
    questionAnswer = 6;
    w.BtRemoverVist->click();
    // value(1) is the question of the second click; both clicks ask it.
    EXPECT_EQ(questions.value(1),
              QStringLiteral("<br><br><br>Atenção vai apagar:<br>* vistoria<br>* roteiro(s) "
                             "associados a esta vistoria<br><br>Confirma operação ?"));
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from VistForm Where IdRegVst = %1").arg(formA)), 0);
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where ApIdVistRt = %1").arg(formA)), 0);
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from EquipRot Where ApIdVistER = %1").arg(formA)), 0);
    // Route B1 of form B keeps its entry.
    EXPECT_EQ(entries(routeB1), QStringList({"E4@1"}));
    // Form C is inactive and form X belongs to installation 2, so only form B is left listed.
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Secção B"}));
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Rampa"}));
}

TEST_P(ConfEditing, ARemovalThatFailsHalfWayLeavesEverythingAndSaysSo)
{
    context.serviceMode = true;
    // The refusal is a trigger that aborts the delete on VistForm. The routes and entries of form
    // A must still be there afterwards, so the earlier deletes in the same removal are undone.
    refuseDeleting(QStringLiteral("VistForm"));
    TFConfVistorias &w = open();
    w.BtRemoverVist->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("apagar recusado"))) << messages.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where ApIdVistRt = %1").arg(formA)), 2);
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@20"}));
    // The trigger is dropped before the next refusal, because both refusals create a trigger of
    // the same name.
    allowDeleting(QStringLiteral("VistForm"));

    refuseDeleting(QStringLiteral("Roteiro"));
    // Form A's first route A1 is current, so removing it is refused by the trigger on Roteiro.
    w.BtRemoverRot->click();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@20"}));
    allowDeleting(QStringLiteral("Roteiro"));

    // The connection is still usable afterwards.
    w.BtRemoverRot->click();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where IdRegRt = %1").arg(routeA1)), 0);
    EXPECT_TRUE(entries(routeA1).isEmpty());
    EXPECT_EQ(entries(routeA2), QStringList({"E3@10"}));
    EXPECT_EQ(column(w.MSQRot, "DesigRot"), QStringList({"Piso 1"}));
}

// A removal whose COMMIT the database refuses (another station reading the
// file past the lock wait, a deferred constraint) removes nothing and says so
// once; the next removal is written for good.
TEST_P(ConfEditing, ARemovalRefusedAtItsCommitRemovesNothingAndTheNextOneIsWritten)
{
    context.serviceMode = true;
    TFConfVistorias &w = open();
    {
        // The refusal lasts only for this block, so only this one removal meets it.
        const testsupport::RefusedCommits refused(database(), QStringLiteral("VistForm"));
        w.BtRemoverVist->click();
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nada foi gravado"))) << messages.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from VistForm Where IdRegVst = %1").arg(formA)), 1);
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@20"}));
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Inspecção geral", "Secção B"}));

    // The second removal adds no message.
    w.BtRemoverVist->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(column(w.MSVst, "DesigVst"), QStringList({"Secção B"}));
    // Reconnecting shows that the removal was committed, not only visible in the window's own
    // session.
    connection().close();
    connection().open();
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from VistForm Where IdRegVst = %1").arg(formA)), 0);
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from Roteiro Where ApIdVistRt = %1").arg(formA)), 0);
}

// New forms, routes and route entries that the database refuses only as they
// commit (a deferred check of the site): each is said to be unsaved, none is
// written or listed, and the next one is written once the refusal is lifted.
TEST_P(ConfEditing, NewRowsRefusedAtTheirCommitSaySoAndAreNotListed)
{
    TFConfVistorias &w = open();
    formEditor = [](TFInsAltVist &ed) {
        ed.EdDesigVst->setText(QStringLiteral("Nova"));
        ed.BtGravar->click();
        return ed.result();
    };
    routeEditor = [](TFInsAltRot &ed) {
        ed.EdDesigRot->setText(QStringLiteral("Telhado"));
        ed.BtGravar->click();
        return ed.result();
    };
    // Managing with item 0 leaves E5 as the only available equipment, the one inserted in the
    // EquipRot case.
    manage(w, false);
    const struct {
        const char *table;
        QPushButton *insert;
        const char *listed;   // the new row's text in its list, under `field`
        // A reference member makes each case read the window's own list directly.
        db::Query &list;
        const char *field;
    } cases[] = {
        {"VistForm", w.BtInserirVist, "Nova", w.MSVst, "DesigVst"},
        {"Roteiro", w.BtInserirRot, "Telhado", w.MSQRot, "DesigRot"},
        {"EquipRot", w.BtInserirEqRot, "E5", w.MSEquipRot, "CodEquip"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromUtf8(c.table);
        const qint64 before = rows(QStringLiteral("Select Count(*) from %1").arg(table));
        messages.clear();
        {
            const testsupport::RefusedCommits refused(database(), table);
            // The available list is put on its first row before each insertion. Only the EquipRot
            // case uses it.
            w.MSEquip.first();
            c.insert->click();
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(QStringLiteral("nada foi gravado"))) << messages.first().toStdString();
        // The refused insertion leaves the count where it was, and the row is not listed.
        EXPECT_EQ(rows(QStringLiteral("Select Count(*) from %1").arg(table)), before);
        EXPECT_FALSE(column(c.list, c.field).contains(QString::fromUtf8(c.listed)));
        w.MSEquip.first();
        c.insert->click();
        // The same insertion without the refusal adds exactly one row.
        EXPECT_EQ(rows(QStringLiteral("Select Count(*) from %1").arg(table)), before + 1);
        EXPECT_TRUE(column(c.list, c.field).contains(QString::fromUtf8(c.listed)));
    }
}

TEST_P(ConfEditing, RemovingARouteMakesItsEquipmentAvailableAgain)
{
    context.serviceMode = true;
    TFConfVistorias &w = open();
    manage(w, false);
    // Under item 0 only E5 is on no route. E6 is of type 2, E7 is inactive, and X1 belongs to
    // installation 2.
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E5"}));
    // The first route, A1, is current, so removing it frees E1 and E2.
    w.BtRemoverRot->click();
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E1", "E2", "E5"}));
}

TEST_P(ConfEditing, ThreeInsertionsTakeTenTwentyThirtyAndLeaveForty)
{
    addEquip(connection(), equipRow(QStringLiteral("E8"), 1));
    addEquip(connection(), equipRow(QStringLiteral("E9"), 1));
    TFConfVistorias &w = open();
    // The last route of form A is A2, which holds E3 at 10.
    w.BtUltimoVistRot->click();   // route A2
    manage(w, false);
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E5", "E8", "E9"}));
    // The next position starts at 10 and rises by 10 after each insertion: 10, 20 and 30 are used,
    // leaving 40.
    EXPECT_EQ(w.EdPosAct->value(), 10);
    for (int k = 0; k < 3; ++k) {
        w.MSEquip.first();
        w.BtInserirEqRot->click();
    }
    EXPECT_EQ(w.EdPosAct->value(), 40);
    // E5 shares 10 with E3 and follows it by id.
    EXPECT_EQ(entries(routeA2), QStringList({"E3@10", "E5@10", "E8@20", "E9@30"}));
    EXPECT_TRUE(w.MSEquip.isEmpty());   // placed equipment leaves the list under item 0
    EXPECT_EQ(w.MSEquipRot.asString(QStringLiteral("CodEquip")), QStringLiteral("E9"));
    // Form A now has 6 entries: E1, E2 and E3 plus the three inserted.
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from EquipRot Where ApIdVistER = %1").arg(formA)), 6);
    // With nothing available, a fourth insertion is refused.
    w.BtInserirEqRot->click();
    EXPECT_EQ(messages, QStringList({"Não tem registos para alterar..."}));
}

TEST_P(ConfEditing, UnderAllEquipmentADuplicateIsRefusedAndAnotherRouteAccepted)
{
    TFConfVistorias &w = open();
    manage(w, true);
    // With all equipment shown, equipment already on routes is listed too; E6, E7 and X1 are still
    // left out.
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E1", "E2", "E3", "E4", "E5"}));
    choose(w, e1);
    w.BtInserirEqRot->click();
    // E1 is already on the current route A1, so it is refused.
    EXPECT_EQ(messages, QStringList({"Equipamento já está neste roteiro..."}));
    choose(w, e4);   // on route B1 of form B
    // E4 is on route B1 of another form, so it is accepted on A1. It goes in at position 10, and
    // the next position becomes 20.
    w.BtInserirEqRot->click();
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E4@10", "E2@20"}));
    EXPECT_EQ(w.EdPosAct->value(), 20);
}

TEST_P(ConfEditing, UnderItemZeroEquipmentOnAnyRouteIsHidden)
{
    // E5 on an inactive route of installation 2's form: still on a route.
    const qint64 other = addRoute(connection(), formA, QStringLiteral("Velho"), 1, 0, 2);
    addRouteEntry(connection(), formA, other, e5, 1, 2);
    TFConfVistorias &w = open();
    manage(w, false);
    EXPECT_TRUE(w.MSEquip.isEmpty());
    w.BtInserirEqRot->click();
    EXPECT_EQ(messages, QStringList({"Não tem registos para alterar..."}));
}

TEST_P(ConfEditing, WithoutARouteTheInsertionIsRefused)
{
    TFConfVistorias &w = open();
    w.BtUltimoVist->click();
    // With filter index 2, no route is current.
    w.CBFiltroRoteiros->setCurrentIndex(2);   // no inactive routes
    manage(w, true);
    w.BtInserirEqRot->click();
    EXPECT_EQ(messages, QStringList({"Não tem roteiro seleccionado..."}));
}

TEST_P(ConfEditing, PositionChangesKeepEqualPositionsAndRefuseUnstorableOnes)
{
    TFConfVistorias &w = open();
    manage(w, false);
    // The last entry of route A1 is E2, at 20.
    w.MSEquipRot.last();   // E2 at 20
    w.EdPosAct->setValue(10);
    // Moving E2 to 10, where E1 already is, is accepted.
    w.BtAlterarPosEqVist->click();
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@10"}));
    EXPECT_EQ(w.MSEquipRot.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
    EXPECT_EQ(w.EdPosAct->value(), 10);   // not stepped
    // -40000 is below the 16-bit range. The position change is refused with a message naming
    // -32768, and the insertion that follows is refused too, making two messages.
    w.EdPosAct->setValue(-40000);
    w.BtAlterarPosEqVist->click();
    w.BtInserirEqRot->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.value(0).contains(QStringLiteral("-32768"))) << messages.value(0).toStdString();
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@10"}));
}

TEST_P(ConfEditing, ADoubleClickRemovesAnEntryOnlyWhileTheBoxIsTicked)
{
    TFConfVistorias &w = open();
    const QModelIndex first = w.DBGridEst->model()->index(0, 0);
    // Before the box is ticked, a double-click changes nothing.
    emit w.DBGridEst->doubleClicked(first);
    EXPECT_EQ(entries(routeA1), QStringList({"E1@10", "E2@20"}));
    manage(w, false);
    // Once ticked, the double-click removes the entry without asking. The freed E1 returns to the
    // available list and becomes its current row.
    emit w.DBGridEst->doubleClicked(first);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(entries(routeA1), QStringList({"E2@20"}));
    EXPECT_EQ(column(w.MSEquipRot, "CodEquip"), QStringList({"E2"}));
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E1", "E5"}));
    EXPECT_EQ(w.MSEquip.asString(QStringLiteral("CodEquip")), QStringLiteral("E1"));   // on the freed equipment
    // Unticking closes the available list and hides the position field.
    w.CBGestaoEqVist->click();
    EXPECT_FALSE(w.MSEquip.isActive());
    EXPECT_FALSE(w.EdPosAct->isVisibleTo(&w));
}

// A record another desk removed while the window showed it: saving it (or
// removing an entry) says so once, writes nothing, and its list drops the row.
TEST_P(ConfEditing, SavingARecordAnotherDeskRemovedDropsItFromItsList)
{
    formEditor = [](TFInsAltVist &editor) {
        editor.EdDesigVst->setText(QStringLiteral("Alterada"));
        editor.BtGravar->click();
        return editor.result();
    };
    routeEditor = [](TFInsAltRot &editor) {
        editor.EdDesigRot->setText(QStringLiteral("Alterado"));
        editor.BtGravar->click();
        return editor.result();
    };
    struct Case {
        const char *what;
        QString removedElsewhere;
        std::function<void(TFConfVistorias &)> write;
        // A pointer to member names which of the window's lists each case reads.
        const db::Query TFConfVistorias::*list;
        const char *field;
        QStringList left;
    };
    // Each case on what the ones before it left: route A1 holds E1 and E2, form A routes A1 and A2.
    const Case cases[] = {
        {"the position of an entry",
         QStringLiteral("Delete from EquipRot where ApIdEqER = %1").arg(e1),
         [](TFConfVistorias &w) {
             w.EdPosAct->setValue(15);
             w.BtAlterarPosEqVist->click();
         },
         &TFConfVistorias::MSEquipRot,
         "CodEquip",
         {"E2"}},
        {"the removal of an entry",
         QStringLiteral("Delete from EquipRot where ApIdEqER = %1").arg(e2),
         [this](TFConfVistorias &w) {
             manage(w, false);
             w.BtApagarEqRot->click();
         },
         &TFConfVistorias::MSEquipRot,
         "CodEquip",
         {}},
        {"a route",
         QStringLiteral("Delete from Roteiro where IdRegRt = %1").arg(routeA1),
         [](TFConfVistorias &w) { w.BtAlterarRot->click(); },
         &TFConfVistorias::MSQRot,
         "DesigRot",
         {"Piso 1"}},
        {"a form",
         QStringLiteral("Delete from VistForm where IdRegVst = %1").arg(formA),
         [](TFConfVistorias &w) { w.BtAlterarVist->click(); },
         &TFConfVistorias::MSVst,
         "DesigVst",
         {"Secção B"}},
    };
    // A new window is opened for each case, but the database keeps what earlier cases left, as the
    // comment above the cases says.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFConfVistorias &w = open();
        messages.clear();
        // The row is deleted behind the open window, which still shows it.
        database().execute(c.removedElsewhere);
        c.write(w);
        // Each case gives exactly one message and, as its list checked below shows, drops the row.
        EXPECT_EQ(messages, QStringList{QStringLiteral("O registo já não existe...")});
        // For example, once route A1 is gone, the route list keeps only "Piso 1".
        EXPECT_EQ(column(w.*c.list, QString::fromLatin1(c.field)), c.left);
    }
}

TEST_P(ConfEditing, TheAvailableListFilters)
{
    addEquip(connection(), {.type = 1, .code = "ção-1", .designation = "Sala técnica", .floor = "P1"});
    addEquip(connection(), {.type = 1, .code = "CA-2", .designation = "Átrio", .floor = "P2"});
    TFConfVistorias &w = open();
    manage(w, false);
    w.EdFltrCodEqPVst->setText(QStringLiteral("ç"));
    w.BtFiltrEqPorVst->click();
    // The code filter "ç" matches "ção-1" and none of E1..E5 or "CA-2".
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"ção-1"}));
    w.EdFltrCodEqPVst->clear();
    w.EdFiltrPorVstDesigEq->setText(QStringLiteral("TRI"));
    w.BtFiltrEqPorVst->click();
    // "TRI" matches the designation "Átrio" regardless of letter case.
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"CA-2"}));
    w.EdFiltrPorVstDesigEq->clear();
    w.EdEquipProc->setText(QStringLiteral("abc"));
    w.BtFiltrEqPorVst->click();
    // The text "abc" matches no equipment, so the list is empty.
    EXPECT_TRUE(w.MSEquip.isEmpty());
    w.EdEquipProc->setText(QString::number(e5));
    // The refresh button with E5's id lists E5.
    w.BtRefrescarLFalta->click();
    EXPECT_EQ(column(w.MSEquip, "CodEquip"), QStringList({"E5"}));
}

// Each test runs once for each backend that GetParam() reports.
TARNELO_INSTANTIATE_BACKENDS(ConfEditing);

}   // namespace
