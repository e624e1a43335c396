/*
 * Asks, through modal input dialogs, for the first administrator of a new database: a name that is
 * not blank, then a password of a minimum length, asking each again with the reason until it is
 * valid. Cancelling either question abandons the whole setup.
 */
#include "app/PrimeiroAdministrador.h"

#include "logic/TextLength.h"
#include "widgets/Modal.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

// One question; `motivo`, when not empty, says why it is asked again.
std::optional<QString> perguntar(const QString &motivo, const QString &texto, QLineEdit::EchoMode modo)
{
    QInputDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Nova base de dados"));
    dialogo.setLabelText(motivo.isEmpty() ? texto : motivo + QStringLiteral("\n\n") + texto);
    dialogo.setTextEchoMode(modo);
    // Any answer but OK, including closing the dialog, counts as declining.
    if (modal::exec(&dialogo) != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

}   // namespace

std::optional<setup::SampleUser> perguntarPrimeiroAdministrador(const QString &porque)
{
    setup::SampleUser administrador;
    administrador.state = 2;
    QString motivo = porque;
    do {
        const auto nome = perguntar(motivo, QStringLiteral("Nome do primeiro administrador:"), QLineEdit::Normal);
        if (!nome)
            return std::nullopt;
        // Surrounding spaces are dropped, so a name made only of spaces counts as empty and is
        // asked for again.
        administrador.name = nome->trimmed();
        // Shown only if the loop repeats; the caller's reason goes with the first question only.
        motivo = QStringLiteral("O nome não pode ficar vazio.");
    } while (administrador.name.isEmpty());

    const QString pedido =
        QStringLiteral("Password do administrador (pelo menos %1 caracteres):").arg(setup::kMinPasswordLength);
    // The password's first question shows no reason.
    motivo.clear();
    for (;;) {
        const auto password = perguntar(motivo, pedido, QLineEdit::Password);
        if (!password)
            return std::nullopt;
        // Characters are counted with textlength::characters, not with the string's length, for
        // both the test and the message.
        const int caracteres = textlength::characters(*password);
        if (caracteres >= setup::kMinPasswordLength) {
            administrador.password = *password;
            return administrador;
        }
        motivo = QStringLiteral("A password escrita tem %1 caracteres; são precisos pelo menos %2.")
                     .arg(caracteres)
                     .arg(setup::kMinPasswordLength);
    }
}
