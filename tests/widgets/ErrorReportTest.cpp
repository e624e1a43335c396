/*
 * Checks that errors::guard runs a callable and turns whatever escapes it into one information box
 * shown in the user's place, and that errors::guarded does the same for a member handler. Shown
 * collects the boxes' texts and technical details from the scripted user. Each case runs its body
 * inside guard over a fresh window and compares both lists. The expected texts show the message
 * HTML-escaped with line breaks turned into <br>, while the details stay empty unless the error
 * carries them.
 */
#include "widgets/ErrorReport.h"
#include "logic/GestaoDatas.h"
#include "tests/support/ScriptedUser.h"
#include "widgets/Modal.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

namespace {

// The information boxes shown in the user's place, and nothing else.
struct Shown : testsupport::ScriptedUser {
    QStringList texts() const
    {
        // Fails if any other kind of prompt was recorded, so a stray dialog cannot hide behind the
        // information boxes.
        EXPECT_EQ(promptsOf(modal::Prompt::Kind::Information).size(), prompts.size());
        return messages;
    }
    // The technical part of each box.
    QStringList details() const
    {
        QStringList all;
        // One entry per box, an empty QString where the error has no technical part, so this list
        // always lines up with texts().
        for (const modal::Prompt &p : prompts)
            all << p.details;
        return all;
    }
};

TEST(ErrorReport, ShowsTheMessageOfWhatEscapesAHandler)
{
    struct Case {
        const char *name;
        std::function<void()> body;
        QStringList shown;
        QStringList details;   // the report's technical part
    };
    // A body that returns normally must show nothing at all.
    const Case cases[] = {
        {"no error", [] {}, {}, {}},
        {"rejected statement",
         [] { throw db::DbError(QStringLiteral("coluna \"x\" não existe"), true); },
         {QStringLiteral("coluna &quot;x&quot; não existe")},
         {QString()}},
        {"lost connection",
         [] {
             // The third argument is what lands in the details, and the line break in the message
             // reaches the box as <br>.
             throw db::DbError(QStringLiteral("A ligação perdeu-se.\nVolte a ligar-se."), false,
                               QStringLiteral("server closed the connection unexpectedly"));
         },
         {QStringLiteral("A ligação perdeu-se.<br>Volte a ligar-se.")},
         {QStringLiteral("server closed the connection unexpectedly")}},
        {"workbook",
         [] {
             // Opening a missing workbook throws from the xls layer: the box explains it in the
             // user's words and keeps the library's own text as the details.
             xls::Workbook book;
             book.open("/nao/existe/modelo.xls");
         },
         {QStringLiteral("Não foi encontrado o ficheiro &quot;/nao/existe/modelo.xls&quot;. Verifique o nome e a pasta "
                         "do ficheiro.<br>Detalhe: não existe nenhum ficheiro com esse nome nessa pasta")},
         {QStringLiteral("Can't find the file \"/nao/existe/modelo.xls\"")}},
        {"invalid date", [] { TLocData::Criar(2023, 2, 29); }, {QStringLiteral("Dia Inválido...")}, {QString()}},
        {"other error",
         [] { throw std::runtime_error("<b>falhou</b>"); },
         {QStringLiteral("&lt;b&gt;falhou&lt;/b&gt;")},
         {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder and window per case keep one case's boxes out of the next.
        Shown shown;
        QWidget window;
        errors::guard(&window, c.body);
        EXPECT_EQ(shown.texts(), c.shown);
        EXPECT_EQ(shown.details(), c.details);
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
    // guarded wraps the member into a callable that forwards the 7 to handler, which stores it
    // before throwing, so the forwarding and the report are checked together.
    errors::guarded(&window, &Window::handler)(7);
    EXPECT_EQ(window.received, 7);
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Invalid Period Assigned To DateDiff")});
}

}   // namespace
