// The equipment window's validity page on a real database: the process chooser,
// the list with its days until expiry, insertion through the picker and the
// dates editor, alteration, and the page without any process.

#include "tests/support/RefusedCommits.h"
#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "db/Query.h"
#include "equipment/EscolhaEquip.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"
#include "tests/support/ListColumn.h"

#include <QTableView>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// Fixture for the validity page, built on the reference database loaded at each SetUp.
class PaginaProcValidadeTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
    }

    std::unique_ptr<TPaginaProcValidade> makePage(qint32 type, bool allowed = true)
    {
        // The access rule denies insert and alter to a user without rights in group mode.
        WindowContext c = testContext(connection());
        // Group mode is turned on only for a user meant to lack rights. allowed=false therefore
        // yields a page with insert and alter denied.
        c.groupMode = !allowed;
        auto page = std::make_unique<TPaginaProcValidade>(c, type);
        page->resize(1000, 600);
        return page;
    }

    // Reads the display text of one grid column across all model rows.
    static QStringList column(const TPaginaProcValidade &page, int col)
    {
        QStringList cells;
        const QAbstractItemModel *model = page.DBGridValid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            cells << model->index(row, col).data().toString();
        return cells;
    }

    static qint64 currentId(const TPaginaProcValidade &page)
    {
        return page.MSQProcValid.asInt(QStringLiteral("IdRegEq"));
    }

    // EquipProcVal's two dates of one equipment and process.
    std::pair<QDateTime, QDateTime> stored(qint64 equip, qint32 process)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from EquipProcVal Where ApEqVal = :PAR_EQ AND ApProcVal = :PAR_PR"));
        q.setInt(QStringLiteral("PAR_EQ"), equip);
        q.setInt(QStringLiteral("PAR_PR"), process);
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
        return {q.asDateTime(QStringLiteral("DataValidAnt")), q.asDateTime(QStringLiteral("DataValidade"))};
    }
};

// The three type-1 processes are listed by name. cIdProcValid runs parallel to the combo: the
// sorted names map to ids 3, 1, 2 with 1825, 180 and 365 days. Entering again does not refill the
// chooser, so the added process is absent and index 2 stays chosen.
TEST_P(PaginaProcValidadeTest, ProcessChooserFilledOnceInNameOrder)
{
    auto page = makePage(1);
    page->enter();
    ASSERT_EQ(page->CBProVal->count(), 3);
    EXPECT_EQ(page->CBProVal->itemText(0), QStringLiteral("Extintores - ensaio hidráulico quinquenal"));
    EXPECT_EQ(page->CBProVal->itemText(1), QStringLiteral("Extintores CO2 - manutenção semestral"));
    EXPECT_EQ(page->CBProVal->itemText(2), QStringLiteral("Extintores PQS/AP/E - manutenção anual"));
    EXPECT_EQ(page->CBProVal->currentIndex(), 0);
    const std::vector<std::pair<qint32, quint16>> table = {{3, 1825}, {1, 180}, {2, 365}};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(page->cIdProcValid[i].IdRegProc, table[i].first);
        EXPECT_EQ(page->cIdProcValid[i].DiasValid, table[i].second);
    }

    addProcess(connection(), QStringLiteral("A - novo"), 10, 1);
    page->CBProVal->setCurrentIndex(2);
    page->enter();
    EXPECT_EQ(page->CBProVal->count(), 3);
    EXPECT_EQ(page->CBProVal->currentIndex(), 2);
}

// The 55 processes are named "Proc 01" to "Proc 55" with n validity days. The chooser stops at 50
// entries. Index 0 is the reference door process, so Proc 01 to Proc 49 fill 1 to 49, and entry 49
// holds ids[48] with 49 days.
TEST_P(PaginaProcValidadeTest, ChooserOffersTheFirstFiftyProcesses)
{
    std::vector<qint64> ids;
    for (int n = 1; n <= 55; ++n)
        ids.push_back(addProcess(connection(), QStringLiteral("Proc %1").arg(n, 2, 10, QLatin1Char('0')), n, 3));
    auto page = makePage(3);
    page->enter();
    ASSERT_EQ(page->CBProVal->count(), 50);
    // "Portas corta-fogo - ..." sorts before "Proc 01".
    EXPECT_EQ(page->CBProVal->itemText(1), QStringLiteral("Proc 01"));
    EXPECT_EQ(page->CBProVal->itemText(49), QStringLiteral("Proc 49"));
    EXPECT_EQ(page->cIdProcValid[49].IdRegProc, ids[48]);
    EXPECT_EQ(page->cIdProcValid[49].DiasValid, 49);
}

// Type 5 has no process. The query is never opened, and every command button then does nothing: no
// dialog, no message.
TEST_P(PaginaProcValidadeTest, WithoutProcessesAnEmptyListAndCommandsDoNothing)
{
    addEquip(connection(), equipRow(QStringLiteral("BOT-1"), 5));
    testsupport::ScriptedUser user;
    auto page = makePage(5);
    page->enter();
    EXPECT_EQ(page->CBProVal->count(), 0);
    EXPECT_FALSE(page->MSQProcValid.isActive());
    EXPECT_EQ(page->DBGridValid->model()->rowCount(), 0);
    for (QPushButton *button :
         {page->BtInserirValid, page->BtAlterarValid, page->BtPrimeiroRegValid, page->BtSeguinteValid,
          page->BtUltimoValid, page->BtAnteriorValid, page->BtRefrescarValid})
        button->click();
    EXPECT_EQ(user.windowsShown, 0);
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(PaginaProcValidadeTest, DaysUntilExpiryAndOnlyActiveEquipment)
{
    const QDate today = QDate::currentDate();
    const qint64 tomorrow = addEquip(connection(), equipRow(QStringLiteral("H-1")));
    const qint64 todayId = addEquip(connection(), equipRow(QStringLiteral("H-2")));
    const qint64 yesterday = addEquip(connection(), equipRow(QStringLiteral("H-3")));
    // The expiries are the day's end tomorrow, the day's end today, and one second before today's
    // midnight. Those give 1, 0 and -1 days to expiry.
    addValidity(connection(), tomorrow, 4, dayEnd(today.addDays(-364)), dayEnd(today.addDays(1)));
    addValidity(connection(), todayId, 4, dayEnd(today.addDays(-365)), dayEnd(today));
    addValidity(connection(), yesterday, 4, dayEnd(today.addDays(-366)),
                at(today.year(), today.month(), today.day()).addSecs(-1));
    // Inactive equipment with expiries from 400 days ago to 40 days ahead must stay out of every
    // filter.
    for (int days : {-400, -40, 0, 40}) {
        const qint64 inactive = addEquip(connection(), equipRow(QStringLiteral("INACTIVO"), 2, 0));
        addValidity(connection(), inactive, 4, dayEnd(today.addDays(days - 365)), dayEnd(today.addDays(days)));
    }

    auto page = makePage(2);
    page->CBOrdenacaoValid->setCurrentIndex(1);   // by id
    page->enter();
    EXPECT_EQ(column(*page, 3), (QStringList{QStringLiteral("H-1"), QStringLiteral("H-2"), QStringLiteral("H-3")}));
    EXPECT_EQ(column(*page, 2), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-1")}));
    EXPECT_EQ(column(*page, 1).at(1), today.toString(QStringLiteral("dd.MM.yyyy")));
    // The -1 is read from the AuxDVenc field of the record itself, not only from the grid text.
    ASSERT_TRUE(page->MSQProcValid.locate(QStringLiteral("IdRegEq"), yesterday));
    EXPECT_EQ(page->MSQProcValid.value(QStringLiteral("AuxDVenc")).toInt(), -1);

    for (int item = 0; item < page->CBFiltroProcValid->count(); ++item) {
        page->CBFiltroProcValid->setCurrentIndex(item);
        EXPECT_FALSE(column(*page, 3).contains(QStringLiteral("INACTIVO"))) << item;
    }
}

TEST_P(PaginaProcValidadeTest, InsertionThroughPickerAndEditorStandsOnTheNewRecord)
{
    const QDate today = QDate::currentDate();
    const qint32 otherProcess = qint32(addProcess(connection(), QStringLiteral("Hidrantes - inspecção"), 90, 2));
    const qint64 inProcess = addEquip(connection(), equipRow(QStringLiteral("H-EM")));
    const qint64 inOther = addEquip(connection(), equipRow(QStringLiteral("H-OUTRO")));
    const qint64 chosen = addEquip(connection(), equipRow(QStringLiteral("H-NOVO")));
    addEquip(connection(), equipRow(QStringLiteral("H-INACTIVO"), 2, 0));
    const qint64 last = addEquip(connection(), equipRow(QStringLiteral("H-ULTIMO")));
    addValidity(connection(), inProcess, 4, dayEnd(today), dayEnd(today.addDays(100)));
    addValidity(connection(), inOther, otherProcess, dayEnd(today), dayEnd(today.addDays(100)));
    addValidity(connection(), last, 4, dayEnd(today), dayEnd(today.addDays(100)));

    auto page = makePage(2);
    page->CBOrdenacaoValid->setCurrentIndex(1);
    page->enter();
    // The chosen process is process 4, the one the validities above use.
    page->CBProVal->setCurrentIndex(page->CBProVal->findText(QStringLiteral("Hidrantes - ensaio hidráulico anual")));

    testsupport::ScriptedUser user;
    user.windows.push_back([&](QDialog *dialog) {
        auto *picker = qobject_cast<TFEscolhaEquip *>(dialog);
        EXPECT_TRUE(picker);
        // The picker offers active type-2 equipment not yet in the chosen process. H-EM has
        // process 4 and H-ULTIMO too; H-INACTIVO is inactive. H-OUTRO stays, since it has only
        // another process.
        EXPECT_EQ(testrows::column(picker->MSEquip, QStringLiteral("CodEquip")),
                  (QStringList{QStringLiteral("H-OUTRO"), QStringLiteral("H-NOVO")}));
        EXPECT_EQ(picker->LbProc->text(), QStringLiteral("Hidrantes - ensaio hidráulico anual"));
        picker->MSEquip.locate(QStringLiteral("IdRegEq"), chosen);
        picker->BtSeleccionar->click();
        return picker->result();
    });
    user.windows.push_back([&](QDialog *dialog) {
        auto *editor = qobject_cast<TFInsAltDatasVal *>(dialog);
        EXPECT_TRUE(editor);
        EXPECT_EQ(editor->LbInstalacao->text(), QStringLiteral("Instalação 1"));
        EXPECT_EQ(editor->LbDataSugest->text(), QStringLiteral("* processo válido por 365 dias..."));
        EXPECT_EQ(editor->BtFimValidMaisXDias->text(), QStringLiteral("+1 ano"));
        // The suggested dates are today's day end and the day end 365 days later, matching the
        // process's days.
        EXPECT_EQ(editor->EdDataValidAnt->dateTime(), dayEnd(today));
        EXPECT_EQ(editor->EdDataValidade->dateTime(), dayEnd(today.addDays(365)));
        // This moves the earlier date to yesterday's day end; the expiry keeps its suggestion.
        editor->BtHojeMenos1Dia->click();
        editor->BtGravar->click();
        return editor->result();
    });
    page->BtInserirValid->click();

    EXPECT_EQ(stored(chosen, 4), std::make_pair(dayEnd(today.addDays(-1)), dayEnd(today.addDays(365))));
    // Ordered by id, the new record appears between H-EM and H-ULTIMO and becomes current at grid
    // row 1.
    EXPECT_EQ(column(*page, 3),
              (QStringList{QStringLiteral("H-EM"), QStringLiteral("H-NOVO"), QStringLiteral("H-ULTIMO")}));
    EXPECT_EQ(currentId(*page), chosen);
    EXPECT_EQ(page->DBGridValid->currentIndex().row(), 1);
}

TEST_P(PaginaProcValidadeTest, InsertionHiddenByTheFilterLeavesTheListOnItsFirstRecord)
{
    const QDate today = QDate::currentDate();
    const qint64 expired = addEquip(connection(), equipRow(QStringLiteral("H-VENCIDO")));
    addValidity(connection(), expired, 4, dayEnd(today.addDays(-400)), dayEnd(today.addDays(-35)));
    addValidity(connection(), addEquip(connection(), equipRow(QStringLiteral("H-VENCIDO2"))), 4,
                dayEnd(today.addDays(-400)), dayEnd(today.addDays(-5)));
    const qint64 fresh = addEquip(connection(), equipRow(QStringLiteral("H-NOVO")));

    auto page = makePage(2);
    page->enter();
    // Filter index 2 shows only the two expired records, and the list is moved to the last of
    // them.
    page->CBFiltroProcValid->setCurrentIndex(2);   // "vencido"
    page->BtUltimoValid->click();

    testsupport::ScriptedUser user;
    user.windows.push_back([&](QDialog *dialog) {
        auto *picker = static_cast<TFEscolhaEquip *>(dialog);
        picker->MSEquip.locate(QStringLiteral("IdRegEq"), fresh);
        picker->BtSeleccionar->click();
        return picker->result();
    });
    user.windows.push_back([](QDialog *dialog) {
        auto *editor = static_cast<TFInsAltDatasVal *>(dialog);
        editor->BtGravar->click();
        return editor->result();
    });
    page->BtInserirValid->click();

    // The inserted validity runs 365 days, so the "vencido" filter hides it. The list stays at 2
    // records and returns to record 0.
    EXPECT_EQ(stored(fresh, 4).second, dayEnd(today.addDays(365)));
    EXPECT_EQ(page->MSQProcValid.recordCount(), 2);
    EXPECT_EQ(page->MSQProcValid.recNo(), 0);
}

// A validity record that the database refuses only as it commits (a deferred
// check of the site) is said to be unsaved and is not written; the next is.
TEST_P(PaginaProcValidadeTest, AnInsertRefusedAtItsCommitSaysSoAndWritesNothing)
{
    const qint64 item = addEquip(connection(), equipRow(QStringLiteral("H-NOVO")));
    auto page = makePage(2);
    page->enter();
    testsupport::ScriptedUser user;
    // Two rounds of picker and editor are scripted: the first is consumed under the refusal, the
    // second by the later click.
    for (int round = 0; round < 2; ++round) {
        user.windows.push_back([&](QDialog *dialog) {
            auto *picker = static_cast<TFEscolhaEquip *>(dialog);
            picker->MSEquip.locate(QStringLiteral("IdRegEq"), item);
            picker->BtSeleccionar->click();
            return picker->result();
        });
        user.windows.push_back([](QDialog *dialog) {
            auto *editor = static_cast<TFInsAltDatasVal *>(dialog);
            editor->BtGravar->click();
            return editor->result();
        });
    }
    {
        const testsupport::RefusedCommits refused(database(), QStringLiteral("EquipProcVal"));
        page->BtInserirValid->click();
    }
    // A single message reports the refusal, no row is written, and the next insert writes one.
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages[0].contains(QStringLiteral("nada foi gravado"))) << user.messages[0].toStdString();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from EquipProcVal")), 0);
    page->BtInserirValid->click();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from EquipProcVal")), 1);
}

TEST_P(PaginaProcValidadeTest, AlterationRewritesStoredDatesAtTheDaysEnd)
{
    const qint64 first = addEquip(connection(), equipRow(QStringLiteral("H-1")));
    const qint64 imported = addEquip(connection(), equipRow(QStringLiteral("H-2")));
    addValidity(connection(), first, 4, at(2024, 1, 5, 23, 59, 59, 99), at(2025, 1, 5, 23, 59, 59, 99));
    addValidity(connection(), imported, 4, at(2024, 1, 10), at(2025, 1, 10));

    // Not an administrator in group mode: the buttons are off, the double click is not.
    auto page = makePage(2, false);
    EXPECT_FALSE(page->BtInserirValid->isEnabled());
    EXPECT_FALSE(page->BtAlterarValid->isEnabled());
    page->CBOrdenacaoValid->setCurrentIndex(1);
    page->enter();
    // Ordered by id, the last record is the imported one stored at midnight.
    page->BtUltimoValid->click();

    testsupport::ScriptedUser user;
    user.windows.push_back([](QDialog *dialog) {
        auto *editor = static_cast<TFInsAltDatasVal *>(dialog);
        EXPECT_EQ(editor->EdDataValidAnt->dateTime(), at(2024, 1, 10));
        EXPECT_EQ(editor->EdDataValidade->dateTime(), at(2025, 1, 10));
        editor->BtGravar->click();
        return editor->result();
    });
    emit page->DBGridValid->doubleClicked(page->DBGridValid->currentIndex());

    // The editor shows the stored midnight stamps unchanged. Saving rewrites both at 23:59:59.099
    // of the same days.
    EXPECT_EQ(stored(imported, 4), std::make_pair(at(2024, 1, 10, 23, 59, 59, 99), at(2025, 1, 10, 23, 59, 59, 99)));
    EXPECT_EQ(currentId(*page), imported);
}

// A validity record another desk removed while the page showed it: saving it
// says so once, writes nothing, and the list drops it.
TEST_P(PaginaProcValidadeTest, SavingARecordAnotherDeskRemovedDropsItFromTheList)
{
    const qint64 kept = addEquip(connection(), equipRow(QStringLiteral("H-1")));
    const qint64 gone = addEquip(connection(), equipRow(QStringLiteral("H-2")));
    addValidity(connection(), kept, 4, at(2024, 1, 5), at(2025, 1, 5));
    addValidity(connection(), gone, 4, at(2024, 1, 10), at(2025, 1, 10));
    auto page = makePage(2);
    page->CBOrdenacaoValid->setCurrentIndex(1);
    page->enter();
    page->BtUltimoValid->click();
    ASSERT_EQ(currentId(*page), gone);
    // The record is deleted behind the page, so the grid still shows it as current.
    database().execute(QStringLiteral("Delete from EquipProcVal where ApEqVal = %1").arg(gone));
    testsupport::ScriptedUser user;
    user.windows.push_back([](QDialog *dialog) {
        auto *editor = static_cast<TFInsAltDatasVal *>(dialog);
        editor->BtGravar->click();
        return editor->result();
    });
    page->BtAlterarValid->click();
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("O registo já não existe...")});
    // Column 0 shows the equipment id; only the kept record remains listed.
    EXPECT_EQ(column(*page, 0), QStringList{QString::number(kept)});
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from EquipProcVal")), 1);
}

TEST_P(PaginaProcValidadeTest, CancellingThePickerOrTheEditorWritesNothing)
{
    const qint64 equip = addEquip(connection(), equipRow(QStringLiteral("H-1")));
    auto page = makePage(2);
    page->enter();
    testsupport::ScriptedUser user;
    // A cancelled picker ends the insertion, so this click consumes only this script.
    user.windows.push_back([](QDialog *dialog) {
        auto *picker = static_cast<TFEscolhaEquip *>(dialog);
        picker->BtCancelar->click();
        return picker->result();
    });
    page->BtInserirValid->click();
    user.windows.push_back([&](QDialog *dialog) {
        auto *picker = static_cast<TFEscolhaEquip *>(dialog);
        picker->MSEquip.locate(QStringLiteral("IdRegEq"), equip);
        picker->BtSeleccionar->click();
        return picker->result();
    });
    user.windows.push_back([](QDialog *dialog) {
        auto *editor = static_cast<TFInsAltDatasVal *>(dialog);
        editor->BtCancelar->click();
        return editor->result();
    });
    // Here the picker selects and the editor is cancelled. Neither path writes a row.
    page->BtInserirValid->click();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from EquipProcVal")), 0);
}

// Altering with no record shows one message and opens no dialog.
TEST_P(PaginaProcValidadeTest, AlterationOnAnEmptyListIsRefused)
{
    auto page = makePage(2);
    page->enter();
    testsupport::ScriptedUser user;
    page->BtAlterarValid->click();
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("Não tem registos para alterar...")});
    EXPECT_EQ(user.windowsShown, 0);
}

TARNELO_INSTANTIATE_BACKENDS(PaginaProcValidadeTest);

}   // namespace
