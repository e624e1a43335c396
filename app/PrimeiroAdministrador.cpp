#include "app/PrimeiroAdministrador.h"

#include "widgets/Modal.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {

std::optional<QString> perguntar(const QString &texto, QLineEdit::EchoMode modo)
{
    QInputDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Nova base de dados"));
    dialogo.setLabelText(texto);
    dialogo.setTextEchoMode(modo);
    if (modal::exec(&dialogo) != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

}   // namespace

std::optional<setup::SampleUser> perguntarPrimeiroAdministrador()
{
    const auto nome = perguntar(QStringLiteral("Nome do primeiro administrador:"), QLineEdit::Normal);
    if (!nome)
        return std::nullopt;
    const auto password =
        perguntar(QStringLiteral("Password do administrador (pelo menos 4 caracteres):"), QLineEdit::Password);
    if (!password)
        return std::nullopt;
    setup::SampleUser administrador;
    administrador.name = nome->trimmed();
    administrador.password = *password;
    administrador.state = 2;
    return administrador;
}
