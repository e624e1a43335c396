/*
 * Answers the program's modal prompts for a test: construction makes play the modal seam's player
 * and destruction clears it. play records each prompt and answers it by kind from the fields the
 * test set. Dialogs go to playWindow, which tries the class handlers registered by on() before the
 * queued window steps.
 */
#include "tests/support/ScriptedUser.h"

#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace testsupport {

ScriptedUser::ScriptedUser()
{
    // The lambda captures this, so the player has to be cleared before the object goes; the
    // destructor does that first.
    modal::setPlayer([this](const modal::Prompt &prompt) { return play(prompt); });
}

ScriptedUser::~ScriptedUser()
{
    modal::setPlayer({});
    EXPECT_TRUE(windows.empty()) << windows.size() << " modal window(s) never shown";
}

std::vector<modal::Prompt> ScriptedUser::promptsOf(modal::Prompt::Kind kind) const
{
    std::vector<modal::Prompt> found;
    for (const modal::Prompt &p : prompts)
        if (p.kind == kind)
            found.push_back(p);
    return found;
}

QStringList ScriptedUser::plainMessages() const
{
    QStringList plain;
    for (const QString &text : messages)
        plain << QTextDocumentFragment::fromHtml(text).toPlainText();
    return plain;
}

QVariant ScriptedUser::play(const modal::Prompt &prompt)
{
    prompts.push_back(prompt);
    switch (prompt.kind) {
    // An information box is answered with 1, whatever its text.
    case modal::Prompt::Kind::Information: messages << prompt.text; return 1;
    case modal::Prompt::Kind::Question: questions << prompt.text; return questionAnswer;
    case modal::Prompt::Kind::SaveFile: proposedNames << prompt.text; return saveAs;
    case modal::Prompt::Kind::OpenFile: ++fileChoosers; return openFile;
    case modal::Prompt::Kind::Dialog: return playWindow(prompt.dialog);
    }
    return {};
}

int ScriptedUser::playWindow(QDialog *dialog)
{
    ++windowsShown;
    // Handlers are tried in registration order, and inherits also matches subclasses, so the first
    // handler whose class the dialog is or derives from takes it.
    for (Handler &h : m_handlers)
        if (dialog->inherits(h.className.toLatin1().constData())) {
            ++h.shown;
            return h.run(dialog);
        }
    if (windows.empty()) {
        ADD_FAILURE() << "unexpected modal window " << dialog->metaObject()->className();
        return 0;
    }
    // The step is copied out and popped before it runs, so a step that opens another modal window
    // reaches the next queued step, not itself again.
    const Step step = windows.front();
    windows.pop_front();
    return step(dialog);
}

// Matches the exact class name, so a window taken by a handler registered for a base class counts
// only under that base's name.
int ScriptedUser::shownOf(const QString &className) const
{
    for (const Handler &h : m_handlers)
        if (h.className == className)
            return h.shown;
    return 0;
}

}   // namespace testsupport
