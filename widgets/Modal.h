#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QDialog;
class QWidget;

// Every modal interaction of the program goes through this seam: message boxes,
// yes/no questions, modal windows and file choosers. A test installs a player
// that answers in the user's place; without one the real dialog runs.
namespace modal {

// The answers of the modal windows, as the system numbers them: the editors
// and the yes/no boxes answer Yes (6) to go on, No (7) or Cancel (2) not to.
enum Result : int { NoAnswer = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct Prompt {
    enum class Kind {
        Dialog,        // a modal window (editor, login, question window): `dialog` is set
        Information,   // JanelaOK and the plain message box: `text`
        Question,      // JanelaSimNao: `text`; answers Yes or Cancel
        SaveFile,      // save dialog: `text` = proposed name, `filter`, `suffix`; answers a path or ""
        OpenFile       // file chooser: `filter`; answers a path or ""
    };
    Kind kind = Kind::Information;
    QString text;
    QString details;   // Information: the technical part of an error report (the original words), or ""
    QString filter;
    QString suffix;
    QDialog *dialog = nullptr;
};

// The player answers a prompt as the user would: a modal result (int) for
// Dialog, Information and Question, a path (QString, empty = cancelled) for files.
// For Dialog prompts it may drive the dialog's widgets first.
using Player = std::function<QVariant(const Prompt &)>;
void setPlayer(Player player);   // empty function: real dialogs again
bool hasPlayer();

// Runs a modal window and returns its result.
int exec(QDialog *dialog);
// The information box (one OK button) with an HTML text: the platform's plain
// box, or the program's own box of JanelaOK. The plain box keeps `details`,
// when given, behind its button that shows the details.
enum class Look { Plain, Program };
void information(QWidget *parent, const QString &caption, const QString &html, Look look = Look::Plain,
                 const QString &details = {});
// The program's yes/no box (JanelaSimNao): Yes for yes, Cancel for no.
int question(QWidget *parent, const QString &caption, const QString &html, const QString &yesText,
             const QString &noText);
// Save and open file choosers.
QString saveFileName(QWidget *parent, const QString &proposed, const QString &filter, const QString &defaultSuffix);
QString openFileName(QWidget *parent, const QString &filter);

}   // namespace modal
