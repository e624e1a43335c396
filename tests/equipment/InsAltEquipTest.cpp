// Inserting and altering equipment through the editor: validation, every
// column's conversion, the refresh with the last statement.
#include "WindowFixture.h"

#include "db/Query.h"
#include "equipment/InsAltEquip.h"
#include "tests/support/RefusedCommits.h"
#include "tests/support/TextArrival.h"
#include "widgets/TextLimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <limits>

using namespace equiptest;

namespace {

// Fixture for the equipment editor. Each test scripts the dialog through `editor`: the callback
// drives the controls and returns ed.result(). The test then reads back what the window and the
// Equip table hold.
class EquipEditor : public WindowTest {
protected:
    // The stored row of one equipment.
    std::map<QString, QVariant> stored(qint64 id)
    {
        // Reads the whole Equip row for one IdRegEq with a bound parameter. The map is keyed by
        // the names fieldNames() returns, so callers must use those exact names (DesigEq, ApTpEq
        // and so on).
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Equip Where IdRegEq = :PAR_ID"));
        q.setInt(QStringLiteral("PAR_ID"), id);
        q.open();
        std::map<QString, QVariant> row;
        for (const QString &f : q.fieldNames())
            row[f] = q.value(f);
        return row;
    }
    // The highest IdRegEq stands for the row just inserted. This holds here because each test
    // starts from its own rows and inserts one equipment.
    qint64 lastId() { return count(connection(), QStringLiteral("Select Max(IdRegEq) from Equip")); }
};

// An insert stores every text exactly as typed: the spaces around the designation and the line
// break in the notes survive. Numeric edits left blank become 0. The record takes its installation
// and type from the window, not from what the dialog's label shows.
TEST_P(EquipEditor, InsertWritesEveryColumnWithItsConversion)
{
    TFExtintores &w = open(1);
    chooser = {2, QStringLiteral("Instalação 2")};   // the editor shows the chooser; the record keeps the window's
    editor = [](TFInsAltEquip &ed) {
        // These are the defaults of a fresh insert for type 1: today's date, the chooser's
        // installation name, active checked and the level edit shown.
        EXPECT_EQ(ed.EdDataUltVist->date(), QDate::currentDate());
        EXPECT_EQ(ed.LbInstalacao->text(), QStringLiteral("Instalação 2"));
        EXPECT_TRUE(ed.RBActivo->isChecked());
        EXPECT_TRUE(ed.EdNivel->isVisibleTo(&ed));
        ed.EdDesigEq->setText(QStringLiteral("  Sala técnica  "));
        ed.EdCodEquip->setText(QStringLiteral("C-9"));
        ed.EdPiso->setText(QStringLiteral("P3"));
        ed.EdCodFab->setText(QStringLiteral("0042"));
        ed.EdObs->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        ed.EdDataUltVist->setDate(QDate(2025, 2, 10));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtInserirEquip->click();
    ASSERT_EQ(editorRuns, 1);
    // After an insert the window's current id is expected to stay 0. In the alter test it becomes
    // the altered id.
    EXPECT_EQ(w.cIdRegActual, 0);
    auto row = stored(lastId());
    EXPECT_EQ(row["DesigEq"].toString(), QStringLiteral("  Sala técnica  "));
    EXPECT_EQ(row["CodEquip"].toString(), QStringLiteral("C-9"));
    EXPECT_EQ(row["Piso"].toString(), QStringLiteral("P3"));
    EXPECT_EQ(row["CodFab"].toString(), QStringLiteral("0042"));
    EXPECT_EQ(row["Obs"].toString(), QStringLiteral("linha 1\nlinha 2"));
    // The date edit carries only a day, so the stored stamp must equal at() of that day with no
    // time given.
    EXPECT_EQ(row["DataUltVist"].toDateTime(), at(2025, 2, 10));
    // Each number left empty is stored as 0, not null. The column name is streamed so that a
    // failure names it.
    for (const char *number : {"IdFicha", "IdPosPlanta", "Nivel", "ApIdEqTroca"})
        EXPECT_EQ(row[QLatin1String(number)].toLongLong(), 0) << number;
    EXPECT_EQ(row["ActivoEq"].toLongLong(), 1);
    EXPECT_EQ(row["ApIdInstEq"].toLongLong(), 1);
    EXPECT_EQ(row["ApTpEq"].toLongLong(), 1);
    // Only the new code is listed, so the list was read again after the insert.
    EXPECT_EQ(codes(w), QStringList({"C-9"}));
}

// A designation of spaces only counts as blank, although spaces around real text are kept. The
// refusal leaves the dialog open with result 0, and only the cancel closes it.
TEST_P(EquipEditor, BlankDesignationIsRefusedAndCancellingWritesNothing)
{
    TFExtintores &w = open(3);
    editor = [this](TFInsAltEquip &ed) {
        ed.EdDesigEq->setText(QStringLiteral("   "));
        ed.BtGravar->click();
        EXPECT_EQ(messages, QStringList({QStringLiteral("Introduza o nome do equipamento/localização...")}));
        EXPECT_EQ(ed.result(), 0) << "the editor stays open";
        ed.BtCancelar->click();
        return ed.result();
    };
    w.BtInserirEquip->click();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip")), 0);
}

// A new equipment that the database refuses only as it commits (a deferred
// check of the site) is said to be unsaved and is not listed; the next is written.
TEST_P(EquipEditor, AnInsertRefusedAtItsCommitSaysSoAndIsNotListed)
{
    TFExtintores &w = open(1);
    editor = [](TFInsAltEquip &ed) {
        ed.EdDesigEq->setText(QStringLiteral("Sala técnica"));
        ed.EdCodEquip->setText(QStringLiteral("C-9"));
        ed.BtGravar->click();
        return ed.result();
    };
    {
        // The refusal lasts only as long as this object, which ends with the block. The second
        // click below runs the same scripted editor, and its insert is written and listed.
        const testsupport::RefusedCommits refused(database(), QStringLiteral("Equip"));
        w.BtInserirEquip->click();
    }
    // Exactly one message is expected, so a refused commit must not also show a second error.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nada foi gravado"))) << messages.first().toStdString();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip")), 0);
    EXPECT_TRUE(codes(w).isEmpty());
    w.BtInserirEquip->click();
    EXPECT_EQ(codes(w), QStringList({"C-9"}));
}

// The stored stamp has a time (14:35:10.250), but the editor shows only its day. Saving unchanged
// writes that day at midnight. Type 2 hides the level, yet its value 7 is loaded and written back.
TEST_P(EquipEditor, AlterStoresThePickedDayAtMidnightAndRepositions)
{
    addEquip(connection(), {.type = 2, .lastInspection = at(2025, 1, 1), .code = "H-1", .designation = "um"});
    const qint64 id = addEquip(connection(),
                               {.type = 2,
                                .lastInspection = at(2025, 1, 5, 14, 35, 10, 250),
                                .code = "H-2",
                                .designation = "dois",
                                .floor = "P1",
                                .manufacturer = "77",
                                .planPosition = 12,
                                .level = 7,
                                .notes = "nota"});
    addEquip(connection(), {.type = 2, .lastInspection = at(2025, 1, 9), .code = "H-3", .designation = "três"});
    TFExtintores &w = open(2);
    // In the window's initial order H-2 is the second row.
    w.BtSeguinteEquip->click();
    ASSERT_EQ(currentCode(w), QStringLiteral("H-2"));
    editor = [](TFInsAltEquip &ed) {
        EXPECT_FALSE(ed.EdNivel->isVisibleTo(&ed));
        EXPECT_FALSE(ed.LbNivel->isVisibleTo(&ed));
        EXPECT_FALSE(ed.BtNivel->isVisibleTo(&ed));
        EXPECT_EQ(ed.EdNivel->text(), QStringLiteral("7"));
        EXPECT_EQ(ed.EdIdFicha->text(), QString()) << "a null card shows empty";
        EXPECT_EQ(ed.EdIdPosPlanta->text(), QStringLiteral("12"));
        EXPECT_EQ(ed.EdDataUltVist->date(), QDate(2025, 1, 5));
        EXPECT_EQ(ed.EdDesigEq->text(), QStringLiteral("dois"));
        EXPECT_EQ(ed.EdObs->toPlainText(), QStringLiteral("nota"));
        EXPECT_TRUE(ed.RBActivo->isChecked());
        ed.EdCodEquip->setText(QStringLiteral("H-0"));   // now first by code
        ed.BtGravar->click();
        return ed.result();
    };
    // Index 2 of the order chooser sorts by code. Last then Previous lands on H-2 again: H-3 is
    // last by code.
    w.CBOrdenacao->setCurrentIndex(2);
    w.BtUltimoEquip->click();
    w.BtAnteriorEquip->click();
    ASSERT_EQ(currentCode(w), QStringLiteral("H-2"));
    // The slot is called directly instead of clicking the button; the same dialog flow runs.
    w.BtAlterarEquipClick();
    EXPECT_EQ(w.cIdRegActual, id);
    auto row = stored(id);
    EXPECT_EQ(row["DataUltVist"].toDateTime(), at(2025, 1, 5));
    EXPECT_EQ(row["IdFicha"].toLongLong(), 0);
    // The card was null and is now a stored 0, not null: empty card text is saved as 0.
    EXPECT_FALSE(row["IdFicha"].isNull());
    EXPECT_EQ(row["Nivel"].toLongLong(), 7);
    EXPECT_EQ(row["CodFab"].toString(), QStringLiteral("77"));
    EXPECT_EQ(row["ApTpEq"].toLongLong(), 2);
    // The last statement again: the order by code puts it first, and the list stands on it.
    EXPECT_EQ(codes(w), QStringList({"H-0", "H-1", "H-3"}));
    EXPECT_EQ(currentCode(w), QStringLiteral("H-0"));
    // The grid's current row follows the repositioned record, which is row 0 after the code
    // change.
    EXPECT_EQ(w.DBGridEst->currentIndex().row(), 0);
}

// A null DataUltVist stays null after an alteration that leaves the date alone, even though the
// editor always has some date in its edit.
TEST_P(EquipEditor, AlteringAStampThatWasNeverSetKeepsItUnset)
{
    const qint64 id = addEquip(connection(), {.code = "N-1", .designation = "nunca vistoriado"});
    TFExtintores &w = open(1);
    editor = [](TFInsAltEquip &ed) {
        ed.EdPiso->setText(QStringLiteral("P9"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarEquip->click();
    auto row = stored(id);
    EXPECT_TRUE(row["DataUltVist"].isNull());
    EXPECT_EQ(row["Piso"].toString(), QStringLiteral("P9"));
}

// Texts at their limit that end in a character of two UTF-16 units (an emoji)
// come back from the editor as they were stored, on both databases.
TEST_P(EquipEditor, AlteringKeepsWholeCharactersAtTheLimits)
{
    const QString fire = QString::fromUtf8("\xF0\x9F\xA7\xAF");   // U+1F9EF, two UTF-16 units
    // The designation is 149 letters plus the emoji, which makes 150 characters, its limit, but
    // 151 UTF-16 units.
    const QString designation = QString(149, QLatin1Char('d')) + fire;
    // The code is 19 letters plus the emoji: 20 characters, the code limit, in 21 UTF-16 units.
    const QString code = QString(19, QLatin1Char('c')) + fire;
    const qint64 id = addEquip(connection(), {.code = code, .designation = designation, .floor = "P1"});
    TFExtintores &w = open(1);
    editor = [](TFInsAltEquip &ed) {
        ed.BtGravar->click();
        return ed.result();
    };
    // The editor saves without any change. Both texts must come back equal, so loading them into
    // the limited edits must not cut the emoji at the limit.
    w.BtAlterarEquip->click();
    ASSERT_EQ(editorRuns, 1);
    auto row = stored(id);
    EXPECT_EQ(row["DesigEq"].toString(), designation);
    EXPECT_EQ(row["CodEquip"].toString(), code);
}

// Stored numbers longer than their edits let one type are shown whole and saved
// back unchanged, the hidden level of other types included; a number the
// column cannot hold is refused.
TEST_P(EquipEditor, StoredNumbersOfAnyLengthAreKeptWhole)
{
    // Every stored number is longer than its edit's typing limit (card 5, plan position 6, level
    // 4). Examples: 1234567 has 7 digits, min() prints as 11 characters and -32768 as 6. In the
    // type-2 case the level 12345 sits in a hidden edit.
    const struct {
        qint32 type;
        qint32 card, planPosition, level;
    } cases[] = {
        {1, 1234567, std::numeric_limits<qint32>::min(), -32768},
        {2, -1, std::numeric_limits<qint32>::max(), 12345},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const qint64 id = addEquip(connection(),
                                   {.type = c.type,
                                    .code = "L-1",
                                    .designation = "longos",
                                    .card = c.card,
                                    .planPosition = c.planPosition,
                                    .level = c.level});
        // The window is reopened for each case's type, so the alteration acts on that case's row.
        TFExtintores &w = open(c.type);
        editor = [&](TFInsAltEquip &ed) {
            EXPECT_EQ(ed.EdIdFicha->text(), QString::number(c.card));
            EXPECT_EQ(ed.EdIdPosPlanta->text(), QString::number(c.planPosition));
            EXPECT_EQ(ed.EdNivel->text(), QString::number(c.level));
            ed.EdDesigEq->setText(QStringLiteral("outra"));
            ed.BtGravar->click();
            return ed.result();
        };
        w.BtAlterarEquip->click();
        auto row = stored(id);
        EXPECT_EQ(row["IdFicha"].toLongLong(), c.card);
        EXPECT_EQ(row["IdPosPlanta"].toLongLong(), c.planPosition);
        EXPECT_EQ(row["Nivel"].toLongLong(), c.level);
        EXPECT_EQ(row["DesigEq"].toString(), QStringLiteral("outra"));
    }
    // Neither case may raise a message; loading and saving back the long numbers must pass
    // validation.
    EXPECT_TRUE(messages.isEmpty());

    // Five nines where a level of six characters stood.
    TFExtintores &w = open(1);
    // Replacing the six-character -32768 keeps all five typed nines, as the message quotes 99999.
    // But 99999 lies outside the column's -32768..32767, so the save is refused with the range and
    // the dialog stays open.
    editor = [this](TFInsAltEquip &ed) {
        ed.EdNivel->selectAll();
        QTest::keyClicks(ed.EdNivel, QStringLiteral("99999"));
        ed.BtGravar->click();
        EXPECT_EQ(messages,
                  QStringList({QStringLiteral("O número 99999 de «nível» não pode ser gravado: escolha um "
                                              "número entre -32768 e 32767.")}));
        EXPECT_EQ(ed.result(), 0) << "the editor stays open";
        ed.BtCancelar->click();
        return ed.result();
    };
    w.BtAlterarEquip->click();
    // The refused value was not written: the type-1 row still holds -32768.
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip Where Nivel = -32768")), 1);
}

// The refresh after an insert reuses the last applied statement, here the one filtered by "zz".
// The "ab" typed afterwards is not read, so AB-2 is written (two rows) but not listed.
TEST_P(EquipEditor, InsertOutsideTheFiltersIsNotListedAndTheFiltersAreNotReadAgain)
{
    addEquip(connection(), {.lastInspection = at(2025, 1, 1), .code = "ZZ-1", .designation = "um"});
    TFExtintores &w = open(1);
    w.EdFiltCodEquip->setText(QStringLiteral("zz"));
    w.BtRefrescarEquip->click();
    w.EdFiltCodEquip->setText(QStringLiteral("ab"));   // typed, not applied
    editor = [](TFInsAltEquip &ed) {
        ed.EdDesigEq->setText(QStringLiteral("novo"));
        ed.EdCodEquip->setText(QStringLiteral("AB-2"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtInserirEquip->click();
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip")), 2);
    EXPECT_EQ(codes(w), QStringList({"ZZ-1"}));
}

// An equipment another desk removed while the window showed it: saving it
// says so once, writes nothing, and the list drops it.
TEST_P(EquipEditor, SavingAnEquipmentAnotherDeskRemovedDropsItFromTheList)
{
    addEquip(connection(), {.type = 2, .code = "H-1", .designation = "um"});
    const qint64 gone = addEquip(connection(), {.type = 2, .code = "H-2", .designation = "dois"});
    TFExtintores &w = open(2);
    w.BtUltimoEquip->click();
    ASSERT_EQ(currentCode(w), QStringLiteral("H-2"));
    // The row is deleted behind the window's back, so the list still shows H-2 when the alteration
    // starts.
    database().execute(QStringLiteral("Delete from Equip where IdRegEq = %1").arg(gone));
    editor = [](TFInsAltEquip &ed) {
        ed.EdPiso->setText(QStringLiteral("P9"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarEquip->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("O registo já não existe...")});
    // The removed equipment is dropped from both the code list and the grid model.
    EXPECT_EQ(codes(w), QStringList({"H-1"}));
    EXPECT_EQ(w.DBGridEst->model()->rowCount(), 1);
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip")), 1);
}

// With an empty list, altering shows one message and never opens the editor (editorRuns stays 0).
TEST_P(EquipEditor, AlteringAnEmptyListOnlyTellsSo)
{
    TFExtintores &w = open(4);
    w.BtAlterarEquip->click();
    EXPECT_EQ(messages, QStringList({QStringLiteral("Não tem registos para alterar...")}));
    EXPECT_EQ(editorRuns, 0);
}

// What is pasted or dropped into a numeric field keeps its digits, and a text
// without any leaves the stored number; a maker's code stored with letters
// (from an import) is shown and saved back as it was.
TEST_P(EquipEditor, PastedOrDroppedTextKeepsOnlyItsDigits)
{
    const qint64 id = addEquip(connection(),
                               {.type = 1,
                                .code = "E-1",
                                .designation = "corredor",
                                .manufacturer = "AB-77",
                                .card = 1010,
                                .planPosition = 12,
                                .level = 7});
    TFExtintores &w = open(1);
    editor = [](TFInsAltEquip &ed) {
        ed.show();
        ed.EdIdFicha->selectAll();
        // "ficha" has no digits, so the card keeps its stored 1010.
        testsupport::pasteInto(ed.EdIdFicha, QStringLiteral("ficha"));
        ed.EdIdPosPlanta->selectAll();
        // With everything selected, "pos. 34" replaces 12 by its digits, giving 34.
        testsupport::pasteInto(ed.EdIdPosPlanta, QStringLiteral("pos. 34"));
        // The cursor moves to the end without selecting, so the drop lands after the existing "7".
        // "nível 5" gives its digit 5, and the level becomes 75.
        ed.EdNivel->end(false);
        testsupport::dropOn(ed.EdNivel, QStringLiteral("nível 5"));
        // The stored maker's code AB-77 has letters. It is shown whole, since only typed input is
        // filtered.
        EXPECT_EQ(ed.EdCodFab->text(), QStringLiteral("AB-77"));
        ed.BtGravar->click();
        return ed.result();
    };
    w.BtAlterarEquip->click();
    auto row = stored(id);
    EXPECT_EQ(row["IdFicha"].toLongLong(), 1010);
    EXPECT_EQ(row["IdPosPlanta"].toLongLong(), 34);
    EXPECT_EQ(row["Nivel"].toLongLong(), 75);
    EXPECT_EQ(row["CodFab"].toString(), QStringLiteral("AB-77"));
    EXPECT_TRUE(messages.isEmpty());
}

// Runs every EquipEditor test once for each database backend.
TARNELO_INSTANTIATE_BACKENDS(EquipEditor);

TEST(EquipEditorKeys, NumericEditsTakeDigitsAndEditingKeysOnly)
{
    // A dialog built from a default context, with no window or database, is enough for key
    // handling.
    TFInsAltEquip ed(WindowContext{}, 1);
    for (QLineEdit *edit : {ed.EdIdFicha, ed.EdCodFab, ed.EdIdPosPlanta, ed.EdNivel}) {
        // Letters, minus, space and comma are dropped: "1a2-3 ,4" gives 1234. Then Backspace
        // removes the 4, Left steps before the 3 and Delete removes it, leaving 12.
        QTest::keyClicks(edit, QStringLiteral("1a2-3 ,4"));
        EXPECT_EQ(edit->text(), QStringLiteral("1234"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
    }
    // The equipment code edit is not numeric and keeps every typed character.
    QTest::keyClicks(ed.EdCodEquip, QStringLiteral("a-1"));
    EXPECT_EQ(ed.EdCodEquip->text(), QStringLiteral("a-1"));
}

TEST(EquipEditorKeys, LimitsAndLevelOnlyForExtinguishers)
{
    // Member pointers pair each edit with its character limit, so one table checks the same limits
    // for every type.
    const std::pair<QLineEdit * TFInsAltEquip::*, int> limits[] = {
        {&TFInsAltEquip::EdDesigEq, 150}, {&TFInsAltEquip::EdCodEquip, 20}, {&TFInsAltEquip::EdPiso, 10},
        {&TFInsAltEquip::EdIdFicha, 5},   {&TFInsAltEquip::EdCodFab, 12},   {&TFInsAltEquip::EdIdPosPlanta, 6},
        {&TFInsAltEquip::EdNivel, 4},
    };
    for (const qint32 type : {1, 2, 10}) {
        TFInsAltEquip ed(WindowContext{}, quint16(type));
        // Only type 1 shows the level edit; types 2 and 10 hide it. The limits below hold for all
        // three.
        EXPECT_EQ(ed.EdNivel->isVisibleTo(&ed), type == 1);
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("Inserir/alterar"));
        for (const auto &[edit, limit] : limits)
            EXPECT_EQ(textlimit::maximum(ed.*edit), limit);
    }
}

// Typing, pasting and setting a text stop after the last whole character
// that fits; nothing ever ends in half a character.
TEST(EquipEditorKeys, LimitsCountWholeCharacters)
{
    TFInsAltEquip ed(WindowContext{}, 1);
    QLineEdit *code = ed.EdCodEquip;   // 20 characters
    const QString fire = QString::fromUtf8("\xF0\x9F\xA7\xAF");
    const QString a19(19, QLatin1Char('a'));
    const struct {
        QString start;
        QString inserted;   // at the end, as typing or pasting does
        QString result;
    } cases[] = {
        {a19, fire + QStringLiteral("b"), a19 + fire},
        {a19 + fire, QStringLiteral("x"), a19 + fire},
        {QString(20, QLatin1Char('a')), fire, QString(20, QLatin1Char('a'))},
        {QString(), QString(10, QLatin1Char('b')) + fire.repeated(12),
         QString(10, QLatin1Char('b')) + fire.repeated(10)},
    };
    for (const auto &c : cases) {
        code->setText(c.start);
        code->end(false);
        code->insert(c.inserted);
        EXPECT_EQ(code->text(), c.result) << c.start.size() << "+" << c.inserted.size();
    }
    // setText is cut the same way: 18 letters plus 3 emoji makes 21 characters, so the last emoji
    // goes. Typing "q" at 20 characters is then refused.
    code->setText(QString(18, QLatin1Char('z')) + fire.repeated(3));
    EXPECT_EQ(code->text(), QString(18, QLatin1Char('z')) + fire.repeated(2));
    QTest::keyClicks(code, QStringLiteral("q"));
    EXPECT_EQ(textlimit::characters(code->text()), 20);
}

// Each clearing button empties only its own control, including the multi-line notes.
TEST(EquipEditorKeys, ClearingButtonsEmptyTheirControl)
{
    TFInsAltEquip ed(WindowContext{}, 1);
    const std::pair<QAbstractButton *, QLineEdit *> pairs[] = {
        {ed.BtDesigEq, ed.EdDesigEq}, {ed.BtCodEquip, ed.EdCodEquip}, {ed.BtPiso, ed.EdPiso},
        {ed.BtIdFicha, ed.EdIdFicha}, {ed.BtCodFab, ed.EdCodFab},     {ed.BtIdPosPlanta, ed.EdIdPosPlanta},
        {ed.BtNivel, ed.EdNivel}};
    for (const auto &[button, edit] : pairs) {
        edit->setText(QStringLiteral("12"));
        button->click();
        EXPECT_TRUE(edit->text().isEmpty());
    }
    ed.EdObs->setPlainText(QStringLiteral("a\nb"));
    ed.BtObs->click();
    EXPECT_TRUE(ed.EdObs->toPlainText().isEmpty());
}

}   // namespace
