#include "app/FirstAdministrator.h"

#include "logic/TextLength.h"
#include "widgets/Modal.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

// One question; `reason`, when not empty, says why it is asked again.
std::optional<QString> ask(const QString &reason, const QString &text, QLineEdit::EchoMode echoMode)
{
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Nova base de dados"));
    dialog.setLabelText(reason.isEmpty() ? text : reason + QStringLiteral("\n\n") + text);
    dialog.setTextEchoMode(echoMode);
    if (modal::exec(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}   // namespace

std::optional<setup::SampleUser> askFirstAdministrator(const QString &why)
{
    setup::SampleUser administrator;
    administrator.state = 2;
    QString reason = why;
    do {
        const auto name = ask(reason, QStringLiteral("Nome do primeiro administrador:"), QLineEdit::Normal);
        if (!name)
            return std::nullopt;
        administrator.name = name->trimmed();
        reason = QStringLiteral("O nome não pode ficar vazio.");
    } while (administrator.name.isEmpty());

    const QString prompt =
        QStringLiteral("Password do administrador (pelo menos %1 caracteres):").arg(setup::kMinPasswordLength);
    reason.clear();
    for (;;) {
        const auto password = ask(reason, prompt, QLineEdit::Password);
        if (!password)
            return std::nullopt;
        const int characterCount = textlength::characters(*password);
        if (characterCount >= setup::kMinPasswordLength) {
            administrator.password = *password;
            return administrator;
        }
        reason = QStringLiteral("A password escrita tem %1 caracteres; são precisos pelo menos %2.")
                     .arg(characterCount)
                     .arg(setup::kMinPasswordLength);
    }
}
