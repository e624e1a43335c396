// After the program's start-up Qt's own windows speak Portuguese: standard
// buttons, the file dialogs and the calendar, with dates of Portugal.

#include "app/Portugues.h"
#include "tests/app/ShellTestKit.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

using namespace shelltest;

namespace {

TEST(Portugues, QtsOwnWindowsAndDatesArePortuguese)
{
    // installPortuguese returns false when the Qt translation files are missing, and the assertion
    // stops the test there.
    ASSERT_TRUE(installPortuguese()) << "qt6-translations-l10n is not installed";

    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                            | QDialogButtonBox::No);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // The shortcut marker is removed before comparing, since a translation may mark a letter in
    // Sim or Não.
    EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Não"));

    QFileDialog dialogo(nullptr, QStringLiteral("Gravar listagem"));
    // The non-native dialog is used so its QDialogButtonBox child exists and shows Qt's translated
    // texts.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.resize(700, 420);
    dialogo.show();
    const auto *caixa = dialogo.findChild<QDialogButtonBox *>();
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // Save is only required not to read in English; the exact Portuguese word is not fixed here.
    EXPECT_NE(caixa->button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Save"));
    guardarImagem(dialogo, QStringLiteral("file-dialog-pt"));

    QCalendarWidget calendario;
    calendario.setSelectedDate(QDate(2015, 5, 29));
    EXPECT_EQ(calendario.locale().territory(), QLocale::Portugal);
    // monthName(5) and dayName(1) use the default locale that installPortuguese set: the fifth
    // month and Monday.
    EXPECT_EQ(QLocale().monthName(5), QStringLiteral("maio"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("segunda-feira"));
    calendario.resize(320, 220);
    calendario.show();
    guardarImagem(calendario, QStringLiteral("calendar-pt"));
}

}   // namespace
