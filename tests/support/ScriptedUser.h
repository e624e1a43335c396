#pragma once

// The user's part at every modal prompt of the program, for every test: while
// an object lives it is the modal seam's player. It notes what the program
// showed and answers as the test told it.
//
//   testsupport::ScriptedUser user;
//   user.saveAs = dir.filePath("listagem.xls");           // the save dialog's answer
//   user.on<TFInsAltEquip>([](TFInsAltEquip &editor) {    // every equipment editor shown
//       editor.EdDesigEq->setText("Sala técnica");
//       editor.BtGravar->click();
//       return editor.result();
//   });
//   user.windows.push_back([](QDialog *d) { ...; return 6; });   // the next other window
//   window.BtInserirEquip->click();
//   EXPECT_EQ(user.messages, QStringList{"Não tem registos para alterar..."});

#include "widgets/Modal.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class ScriptedUser {
public:
    ScriptedUser();
    // Fails the test when a queued window step was never used.
    virtual ~ScriptedUser();
    ScriptedUser(const ScriptedUser &) = delete;
    ScriptedUser &operator=(const ScriptedUser &) = delete;

    // Every prompt, in the order shown.
    std::vector<modal::Prompt> prompts;
    std::vector<modal::Prompt> promptsOf(modal::Prompt::Kind kind) const;

    // Information boxes (JanelaOK and the plain box): their texts as given
    // (HTML for JanelaOK), and as a reader sees them.
    QStringList messages;
    QStringList plainMessages() const;

    // Yes/no boxes: their texts and the answer given to each.
    QStringList questions;
    int questionAnswer = 6;

    // Save dialogs: the names proposed, and the answer ("" cancels).
    QStringList proposedNames;
    QString saveAs;
    // File choosers: how many were shown, and the answer ("" cancels).
    int fileChoosers = 0;
    QString openFile;

    // Modal windows of one class: `handler` drives each one shown and returns
    // its answer (a later call for the same class replaces it).
    template<typename Window>
    void on(std::function<int(Window &)> handler)
    {
        const QString name = QString::fromLatin1(Window::staticMetaObject.className());
        for (Handler &h : m_handlers)
            if (h.className == name) {
                h.run = [handler](QDialog *d) { return handler(*static_cast<Window *>(d)); };
                return;
            }
        m_handlers.push_back({name, [handler](QDialog *d) { return handler(*static_cast<Window *>(d)); }, 0});
    }
    // How many windows of that class were shown.
    template<typename Window>
    int shown() const
    {
        return shownOf(QString::fromLatin1(Window::staticMetaObject.className()));
    }

    // Any other modal window goes to the next step of `windows`, in order; with
    // none left it fails the test and answers 0.
    using Step = std::function<int(QDialog *)>;
    std::deque<Step> windows;
    int windowsShown = 0;   // every modal window, handled or stepped

private:
    struct Handler {
        QString className;
        std::function<int(QDialog *)> run;
        int shown = 0;
    };
    QVariant play(const modal::Prompt &prompt);
    int playWindow(QDialog *dialog);
    int shownOf(const QString &className) const;

    std::vector<Handler> m_handlers;
};

}   // namespace testsupport
