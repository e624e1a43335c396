/*
 * Checks that errors::guard and errors::guarded catch what a handler throws and show its message
 * in an information box, escaped for rich text. Shown records the boxes, and its texts() checks
 * their kind before handing back their texts.
 */
#include "logic/GestaoDatas.h"
#include "tests/support/ScriptedUser.h"
#include "widgets/ErrorReport.h"
#include "widgets/Modal.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

namespace {

// The information boxes shown in the user's place, and nothing else.
struct Shown : testsupport::ScriptedUser {
    // Fails the test if any recorded prompt was of another kind, then returns the message texts.
    QStringList texts() const
    {
        EXPECT_EQ(promptsOf(modal::Prompt::Kind::Information).size(), prompts.size());
        return messages;
    }
};

TEST(ErrorReport, ShowsTheMessageOfWhatEscapesAHandler)
{
    struct Case {
        const char *name;
        std::function<void()> body;
        QStringList shown;
    };
    // Each expected text is escaped: a quote becomes &quot;, a newline becomes <br>, and angle
    // brackets become &lt; and &gt;. 2023 is not a leap year, so Criar throws.
    const Case cases[] = {
        {"no error", [] {}, {}},
        {"rejected statement",
         [] { throw db::DbError(QStringLiteral("coluna \"x\" não existe"), true); },
         {QStringLiteral("coluna &quot;x&quot; não existe")}},
        {"lost connection",
         [] { throw db::DbError(QStringLiteral("server closed the connection\nunexpectedly"), false); },
         {QStringLiteral("server closed the connection<br>unexpectedly")}},
        {"invalid date", [] { TLocData::Criar(2023, 2, 29); }, {QStringLiteral("Dia Inválido...")}},
        {"other error",
         [] { throw std::runtime_error("<b>falhou</b>"); },
         {QStringLiteral("&lt;b&gt;falhou&lt;/b&gt;")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        QWidget window;
        errors::guard(&window, c.body);
        EXPECT_EQ(shown.texts(), c.shown);
    }
}

struct Window : QWidget {
    int received = 0;
    void handler(int value)
    {
        received = value;
        throw EInvalidPeriod(QStringLiteral("Invalid Period Assigned To DateDiff"));
    }
};

TEST(ErrorReport, GuardedSlotPassesTheSignalArguments)
{
    Shown shown;
    Window window;
    // guarded turns the member into a callable. Calling it with 7 reaches handler, and the
    // exception that handler throws is then caught and shown.
    errors::guarded(&window, &Window::handler)(7);
    EXPECT_EQ(window.received, 7);
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Invalid Period Assigned To DateDiff")});
}

}   // namespace
