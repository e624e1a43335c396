// The validity dates editor: its period caption, its six date buttons across
// month, year and leap-day borders, and its refusal of an expiry not after the
// day the process was done.

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "equipment/InsAltDatasVal.h"
#include "widgets/Modal.h"

#include <QPushButton>

using namespace testrows;
using testsupport::testContext;

namespace {

TEST(InsAltDatasValTest, PeriodButtonCaption)
{
    // A whole number of 365-day years is named in years, a whole number of 30-day months in
    // months, and anything else, zero and 366 included, in days.
    const std::vector<std::pair<quint16, const char *>> cases = {
        {365, "+1 ano"}, {360, "+12 meses"}, {180, "+6 meses"}, {1800, "+60 meses"}, {1825, "+5 anos"},
        {30, "+1 mês"},  {0, "+0 dias"},     {90, "+90 dias"},  {366, "+366 dias"}};
    for (const auto &[days, caption] : cases) {
        TFInsAltDatasVal editor(nullptr, QStringLiteral("Instalação"), QStringLiteral("Processo"), days);
        EXPECT_EQ(editor.BtFimValidMaisXDias->text(), QString::fromUtf8(caption)) << days;
    }
}

TEST(InsAltDatasValTest, CallerTextsAndCaptions)
{
    // The second and third constructor arguments become the installation and process labels. The
    // title is fixed.
    TFInsAltDatasVal editor(nullptr, QStringLiteral("Centro Norte"), QStringLiteral("Hidrantes"), 365);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Validade"));
    EXPECT_EQ(editor.LbInstalacao->text(), QStringLiteral("Centro Norte"));
    EXPECT_EQ(editor.LbProcesso->text(), QStringLiteral("Hidrantes"));
}

// button is the object name looked up with findChild. period goes to the constructor.
struct ButtonCase {
    const char *button;
    quint16 period;
    QDateTime lastDone;   // the pickers before the click
    QDateTime validUntil;
    QDateTime expectedLastDone;
    QDateTime expectedValidUntil;
};

// end() builds the day's end as the editor sets it. The "today" buttons step from the date already
// in the picker, not from the current date; only BtHoje uses today. The cases cross leap days,
// year ends and month ends. The period adds days to the last-done date: 2024-01-01 plus 360 days,
// in a leap year, is 2024-12-26, and a zero period keeps the same day. The last-done time, such as
// 08:00, is left as it was.
TEST(InsAltDatasValTest, DateButtonsStepThroughTheCalendarToTheDaysEnd)
{
    const QDateTime a = at(2024, 3, 1, 10, 0);
    const QDateTime v = at(2025, 3, 1, 10, 0);
    const auto end = [](int y, int m, int d) { return at(y, m, d, 23, 59, 59, 99); };
    const QDate today = QDate::currentDate();
    const QDateTime todayEnd = end(today.year(), today.month(), today.day());
    const std::vector<ButtonCase> cases = {
        {"BtHoje", 365, a, v, todayEnd, v},
        {"BtHojeMenos1Dia", 365, at(2024, 3, 1), v, end(2024, 2, 29), v},
        {"BtHojeMenos1Dia", 365, at(2023, 3, 1), v, end(2023, 2, 28), v},
        {"BtHojeMenos1Dia", 365, at(2025, 1, 1), v, end(2024, 12, 31), v},
        {"BtHojeMais1Dia", 365, at(2024, 2, 28), v, end(2024, 2, 29), v},
        {"BtHojeMais1Dia", 365, at(2024, 12, 31), v, end(2025, 1, 1), v},
        {"BtHojeMais1Dia", 365, at(2024, 4, 30), v, end(2024, 5, 1), v},
        {"BtFimValidMenos1Dia", 365, a, at(2025, 1, 1), a, end(2024, 12, 31)},
        {"BtFimValidMenos1Dia", 365, a, at(2024, 3, 1), a, end(2024, 2, 29)},
        {"BtFimValidMais1Dia", 365, a, at(2024, 2, 29), a, end(2024, 3, 1)},
        {"BtFimValidMais1Dia", 365, a, at(2024, 12, 31), a, end(2025, 1, 1)},
        // The period counts from the day the process was done, not from the expiry.
        {"BtFimValidMaisXDias", 365, at(2024, 2, 29), v, at(2024, 2, 29), end(2025, 2, 28)},
        {"BtFimValidMaisXDias", 365, at(2023, 3, 1), v, at(2023, 3, 1), end(2024, 2, 29)},
        {"BtFimValidMaisXDias", 360, at(2024, 1, 1), v, at(2024, 1, 1), end(2024, 12, 26)},
        {"BtFimValidMaisXDias", 30, at(2024, 1, 31), v, at(2024, 1, 31), end(2024, 3, 1)},
        {"BtFimValidMaisXDias", 0, at(2024, 1, 31, 8), v, at(2024, 1, 31, 8), end(2024, 1, 31)},
    };
    for (const ButtonCase &c : cases) {
        TFInsAltDatasVal editor(nullptr, QString(), QString(), c.period);
        editor.EdDataValidAnt->setDateTime(c.lastDone);
        editor.EdDataValidade->setDateTime(c.validUntil);
        editor.findChild<QPushButton *>(QString::fromUtf8(c.button))->click();
        const std::string label = std::string(c.button) + " " + c.lastDone.toString().toStdString();
        EXPECT_EQ(editor.EdDataValidAnt->dateTime(), c.expectedLastDone) << label;
        EXPECT_EQ(editor.EdDataValidade->dateTime(), c.expectedValidUntil) << label;
    }
}

// Saving needs an expiry strictly after the last-done moment. Equal or earlier values are refused
// with one message and the dialog stays open. One millisecond later is accepted.
TEST(InsAltDatasValTest, SavesOnlyAnExpiryAfterTheDayDone)
{
    struct Case {
        QDateTime lastDone;
        QDateTime validUntil;
        int answer;   // modal::NoAnswer: refused, the window stays open
    };
    const std::vector<Case> cases = {
        {at(2024, 5, 1, 23, 59, 59, 99), at(2024, 5, 1, 23, 59, 59, 99), modal::NoAnswer},
        {at(2024, 5, 2, 23, 59, 59, 99), at(2024, 5, 1, 23, 59, 59, 99), modal::NoAnswer},
        {at(2024, 5, 1, 23, 59, 59, 99), at(2024, 5, 1, 23, 59, 59, 100), modal::Yes},
        {at(2024, 5, 1, 23, 59, 59, 99), at(2025, 5, 1, 23, 59, 59, 99), modal::Yes},
    };
    for (const Case &c : cases) {
        // ScriptedUser collects the messages the editor shows, so the refusal text can be compared
        // without a dialog blocking the test.
        testsupport::ScriptedUser user;
        TFInsAltDatasVal editor(nullptr, QString(), QString(), 365);
        editor.EdDataValidAnt->setDateTime(c.lastDone);
        editor.EdDataValidade->setDateTime(c.validUntil);
        editor.BtGravar->click();
        EXPECT_EQ(editor.result(), c.answer);
        if (c.answer == 0)
            EXPECT_EQ(user.messages, QStringList{QStringLiteral("processo validado em >= válido até...")});
        else
            EXPECT_TRUE(user.messages.isEmpty());
    }
}

// With a zero period the button sets the expiry to the end of the last-done day, which equals the
// last-done value here. Saving is therefore refused with one message.
TEST(InsAltDatasValTest, PeriodOfNoDaysIsRefusedOnSaving)
{
    testsupport::ScriptedUser user;
    TFInsAltDatasVal editor(nullptr, QString(), QString(), 0);
    editor.EdDataValidAnt->setDateTime(at(2024, 6, 10, 23, 59, 59, 99));
    editor.BtFimValidMaisXDias->click();
    editor.BtGravar->click();
    EXPECT_EQ(editor.result(), 0);
    EXPECT_EQ(user.messages.size(), 1);
}

// Cancel closes the editor with modal::No as its result.
TEST(InsAltDatasValTest, CancelAnswersSeven)
{
    TFInsAltDatasVal editor(nullptr, QString(), QString(), 365);
    editor.BtCancelar->click();
    EXPECT_EQ(editor.result(), modal::No);
}

}   // namespace
