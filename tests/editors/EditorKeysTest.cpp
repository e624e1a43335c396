// The keys of the editors as the platform delivers them: Enter in any field
// presses no button (a clear button least of all), and the numeric edits take
// the navigation and editing keys besides their digits.
#include "admin/ParUtilizadoresEditar.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/InsAltEquip.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextArrival.h"
#include "works/InsAltObras.h"
#include "works/InsAltRot.h"
#include "works/InsAltVist.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Editor {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
};

const Editor kEditors[] = {
    {"forms", [] { return std::make_unique<TFInsAltVist>(WindowContext{}); }},
    {"routes", [] { return std::make_unique<TFInsAltRot>(WindowContext{}); }},
    {"works", [] { return std::make_unique<TFInsAltObras>(WindowContext{}); }},
    {"equipment", [] { return std::make_unique<TFInsAltEquip>(WindowContext{}, 1); }},
    {"validity dates",
     [] { return std::make_unique<TFInsAltDatasVal>(nullptr, QStringLiteral("I"), QStringLiteral("P"), 365); }},
    {"users", [] { return std::make_unique<TFParUtilizadoresEditar>(true, false); }},
};

// Everything the user can see of an editor's values.
QStringList values(const QDialog &editor)
{
    QStringList out;
    for (const QLineEdit *edit : editor.findChildren<QLineEdit *>())
        if (!edit->parent()->inherits("QAbstractSpinBox"))
            out << edit->objectName() + u'=' + edit->text();
    for (const QAbstractSpinBox *spin : editor.findChildren<QAbstractSpinBox *>())
        out << spin->objectName() + u'=' + spin->text();
    for (const QPlainTextEdit *memo : editor.findChildren<QPlainTextEdit *>())
        out << memo->objectName() + u'=' + memo->toPlainText();
    for (const QRadioButton *radio : editor.findChildren<QRadioButton *>())
        out << radio->objectName() + u'=' + QString::number(radio->isChecked());
    return out;
}

// The fields Enter can be pressed in: what takes focus and is no button or memo
// (Enter is a new line there).
QList<QWidget *> fields(const QDialog &editor)
{
    QList<QWidget *> out;
    for (QWidget *w : editor.findChildren<QWidget *>())
        if (w->isVisibleTo(&editor) && w->focusPolicy() != Qt::NoFocus && w->isEnabled()
            && (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QRadioButton *>(w))
            && !w->parent()->inherits("QAbstractSpinBox"))
            out << w;
    return out;
}

class EditorKeys : public ::testing::Test, protected testsupport::ScriptedUser {};

// Enter and the keypad's Enter, in every field of every editor, change no value
// and neither save nor close the editor.
TEST_F(EditorKeys, EnterInAnyFieldPressesNoButton)
{
    for (const Editor &e : kEditors) {
        SCOPED_TRACE(e.name);
        const std::unique_ptr<QDialog> editor = e.make();
        for (QLineEdit *edit : editor->findChildren<QLineEdit *>())
            if (!edit->parent()->inherits("QAbstractSpinBox"))
                edit->setText(QStringLiteral("12"));
        editor->show();
        const QStringList before = values(*editor);
        const QList<QWidget *> inputs = fields(*editor);
        ASSERT_GE(inputs.size(), 2);
        for (QWidget *field : inputs) {
            SCOPED_TRACE(field->objectName().toStdString());
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(values(*editor), before);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->result(), 0);
        }
        EXPECT_TRUE(prompts.empty());
    }
}

// A key as the platform sends it: the key, its text, its modifiers.
struct Key {
    Qt::Key key;
    const char *text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void press(QWidget *widget, const Key &key)
{
    QTest::sendKeyEvent(QTest::Click, widget, key.key, QString::fromLatin1(key.text), key.modifiers);
}

// The numeric edits of every editor, each with its editor.
struct NumericEdits {
    TFInsAltVist forms{WindowContext{}};
    TFInsAltEquip equipment{WindowContext{}, 1};
    const std::pair<QDialog *, QLineEdit *> all[5] = {
        {&forms, forms.EdPosVF},          {&equipment, equipment.EdIdFicha},
        {&equipment, equipment.EdCodFab}, {&equipment, equipment.EdIdPosPlanta},
        {&equipment, equipment.EdNivel},
    };
};

// Digits go in and letters do not; Tab and Shift+Tab move on and back; Delete,
// the arrows, Home and End edit as anywhere; Ctrl+A, C, X, V and Z select,
// copy, cut, paste and undo.
TEST_F(EditorKeys, NumericEditsTakeNavigationAndEditingKeys)
{
    NumericEdits edits;
    const auto &numeric = edits.all;
    const Key home{Qt::Key_Home, ""}, end{Qt::Key_End, ""}, left{Qt::Key_Left, ""}, del{Qt::Key_Delete, "\x7f"};
    const Key selectAll{Qt::Key_A, "\x01", Qt::ControlModifier}, copy{Qt::Key_C, "\x03", Qt::ControlModifier},
        cut{Qt::Key_X, "\x18", Qt::ControlModifier}, paste{Qt::Key_V, "\x16", Qt::ControlModifier},
        undo{Qt::Key_Z, "\x1a", Qt::ControlModifier};
    for (const auto &[editor, edit] : numeric) {
        SCOPED_TRACE(edit->objectName().toStdString());
        editor->show();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1a23"));
        EXPECT_EQ(edit->text(), QStringLiteral("123"));
        for (const Key &k : {home, del})
            press(edit, k);
        EXPECT_EQ(edit->text(), QStringLiteral("23"));
        for (const Key &k : {end, left, del})
            press(edit, k);
        EXPECT_EQ(edit->text(), QStringLiteral("2"));
        for (const Key &k : {selectAll, copy, end, paste})
            press(edit, k);
        EXPECT_EQ(edit->text(), QStringLiteral("22"));
        for (const Key &k : {selectAll, cut})
            press(edit, k);
        EXPECT_EQ(edit->text(), QString());
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("22"));
        press(edit, undo);
        EXPECT_EQ(edit->text(), QStringLiteral("22"));

        press(edit, {Qt::Key_Tab, "\t"});
        EXPECT_NE(editor->focusWidget(), edit);
        press(editor->focusWidget(), {Qt::Key_Backtab, "\t", Qt::ShiftModifier});
        EXPECT_EQ(editor->focusWidget(), edit);
        editor->hide();
    }
}

// The ways a text comes into an edit without its keys: pasted from the
// clipboard (Ctrl+V, Shift+Insert, the context menu's "Colar") or dropped on
// it. Middle-click pastes X11's selection through the same insertion as the
// others; the offscreen platform has no selection to paste.
struct Arrival {
    const char *name;
    std::function<void(QLineEdit *, const QString &)> bring;
};

const Arrival kArrivals[] = {
    {"Ctrl+V", testsupport::pasteInto},
    {"Shift+Insert",
     [](QLineEdit *e, const QString &t) {
         QApplication::clipboard()->setText(t);
         press(e, {Qt::Key_Insert, "", Qt::ShiftModifier});
     }},
    {"Colar",
     [](QLineEdit *e, const QString &t) {
         QApplication::clipboard()->setText(t);
         QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
         QApplication::sendEvent(e, &menuEvent);
         auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
         const QList<QAction *> actions = menu->actions();
         const auto paste = std::find_if(actions.begin(), actions.end(),
                                         [&](const QAction *a) { return a->text().startsWith(caption); });
         ASSERT_NE(paste, actions.end());
         (*paste)->trigger();
         menu->close();
     }},
    {"drop", testsupport::dropOn},
};

// A text pasted or dropped into a numeric edit keeps only its digits, as typed
// keys do; one without digits leaves the edit as it was.
TEST_F(EditorKeys, NumericEditsTakeOnlyTheDigitsOfWhatIsPastedOrDropped)
{
    const struct {
        const char *before;
        const char *brought;   // at the end of the text
        const char *after;
    } cases[] = {
        {"1010", "abc", "1010"},
        {"10", "nº 5-6", "1056"},
        {"", "7 ", "7"},
    };
    NumericEdits edits;
    for (const auto &[editor, edit] : edits.all) {
        editor->show();
        for (const Arrival &arrival : kArrivals)
            for (const auto &c : cases) {
                SCOPED_TRACE(edit->objectName().toStdString() + " " + arrival.name + " " + c.brought);
                edit->setText(QString::fromUtf8(c.before));
                edit->setFocus();
                edit->end(false);
                arrival.bring(edit, QString::fromUtf8(c.brought));
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
            }
        editor->hide();
    }
    EXPECT_TRUE(prompts.empty());
}

}   // namespace
