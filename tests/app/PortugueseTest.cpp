// After the program's start-up Qt's own windows speak Portuguese: standard
// buttons, the file dialogs and the calendar, with dates of Portugal.

#include "app/Portuguese.h"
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

// Installs the Portuguese translation, then checks Qt's standard widgets against it: a button
// box's button texts, the buttons inside Qt's own save dialog, and the default locale's month and
// day names next to a calendar. Pictures of the dialog and the calendar are saved for inspection.
TEST(Portugues, QtsOwnWindowsAndDatesArePortuguese)
{
    ASSERT_TRUE(installPortuguese()) << "qt6-translations-l10n is not installed";

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // The Yes and No translations carry a mnemonic ampersand, so it is stripped before comparing;
    // Cancel is compared whole.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Não"));

    QFileDialog dialog(nullptr, QStringLiteral("Gravar listagem"));
    // Qt's own dialog instead of the platform's, so its buttons are Qt widgets that findChild can
    // reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.resize(700, 420);
    dialog.show();
    const auto *messageBox = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(messageBox, nullptr);
    EXPECT_EQ(messageBox->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // Only checks that Save was translated, leaving its exact wording open.
    EXPECT_NE(messageBox->button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Save"));
    savePicture(dialog, QStringLiteral("file-dialog-pt"));

    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2015, 5, 29));
    EXPECT_EQ(calendar.locale().territory(), QLocale::Portugal);
    // In Qt's numbering, month 5 is May and day 1 is Monday.
    EXPECT_EQ(QLocale().monthName(5), QStringLiteral("maio"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("segunda-feira"));
    calendar.resize(320, 220);
    calendar.show();
    savePicture(calendar, QStringLiteral("calendar-pt"));
}

}   // namespace
