/*
 * Supplies the setup code with two dialog-backed questions for a new database's first
 * administrator: the name, and a password typed twice unseen and asked again while the two copies
 * differ. Each returns nullopt as soon as one of its dialogs is cancelled.
 */
#include "app/FirstAdministrator.h"

#include "logic/LoginPassword.h"
#include "widgets/Modal.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

// One question; `reason`, when not empty, says why it is asked (again).
std::optional<QString> ask(const QString &reason, const QString &text, QLineEdit::EchoMode echoMode)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Nova base de dados"));
    // The reason sits above the question, separated by a blank line.
    dialog.setLabelText(reason.isEmpty() ? text : reason + QStringLiteral("\n\n") + text);
    dialog.setTextEchoMode(echoMode);
    if (modal::exec(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> askName(const QString &why)
{
    return ask(why, QStringLiteral("Nome do primeiro administrador:"), QLineEdit::Normal);
}

// Typed unseen, so typed twice: a slip would leave a database that nobody can open.
std::optional<QString> askPassword(const QString &why)
{
    const QString prompt = QStringLiteral("Password do administrador (de %1 a %2 caracteres):")
                               .arg(loginpassword::kMinimum)
                               .arg(loginpassword::kMaximum);
    // The first pass shows the caller's reason; every later pass shows the mismatch message. The
    // loop ends only on a match or a cancel.
    for (QString reason = why;; reason = QStringLiteral("As duas passwords escritas não são iguais.")) {
        const std::optional<QString> password = ask(reason, prompt, QLineEdit::Password);
        if (!password)
            return std::nullopt;
        const std::optional<QString> again =
            ask({}, QStringLiteral("Repita a password do administrador:"), QLineEdit::Password);
        if (!again)
            return std::nullopt;
        if (*again == *password)
            return password;
    }
}

}   // namespace

setup::AdministratorQuestions askFirstAdministrator()
{
    // The two functions are handed over as values, to be called when the setup needs them.
    return {askName, askPassword};
}
