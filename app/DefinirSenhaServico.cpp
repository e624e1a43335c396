/*
 * Sets the service password from the console: reads it twice with echo off, refuses it when
 * shorter than eight characters or when the two readings differ, then stores it, syncs the
 * settings and checks it back through verifyServicePassword. Returns 0 only when that check passes
 * and 1 otherwise, with every message on standard error.
 */
#include "app/DefinirSenhaServico.h"

#include "logic/Settings.h"

#include <QString>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The service password opens the service tools: longer than a user's.
constexpr int kMinLength = 8;

void say(const QString &text)
{
    // Flushed at once so each prompt appears before input is read.
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// One line from standard input; the terminal does not echo it. nullopt at the
// end of the input.
std::optional<QString> lerSegredo(const QString &pedido)
{
    say(pedido);
    termios antes{};
    // Echo is changed only on a terminal whose settings could be read; piped input is read as it
    // comes.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops input typed before the prompt, so it cannot become part of the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    std::string linha;
    const bool lida = bool(std::getline(std::cin, linha));
    if (terminal) {
        // Restored before the read's result is checked, so echo returns even at the end of input;
        // the newline replaces the unechoed Enter.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        say(QStringLiteral("\n"));
    }
    if (!lida)
        return std::nullopt;
    return QString::fromLocal8Bit(linha);
}

}   // namespace

int definirSenhaServico(Settings &settings)
{
    const auto primeira = lerSegredo(QStringLiteral("Nova password de serviço: "));
    // End of input quits with 1 and no message.
    if (!primeira)
        return 1;
    if (primeira->size() < kMinLength) {
        say(QStringLiteral("A password de serviço precisa de pelo menos %1 caracteres; nada foi mudado.\n")
                .arg(kMinLength));
        return 1;
    }
    const auto segunda = lerSegredo(QStringLiteral("Repita a password de serviço: "));
    if (!segunda || *segunda != *primeira) {
        say(QStringLiteral("As duas passwords não são iguais; nada foi mudado.\n"));
        return 1;
    }
    settings.setServicePassword(*primeira);
    settings.sync();
    // Read back after sync so a settings file that could not be written is reported instead of
    // claimed saved.
    if (settings.verifyServicePassword(*primeira)) {
        say(QStringLiteral("Password de serviço gravada em %1.\n").arg(settings.fileName()));
        return 0;
    }
    say(QStringLiteral("Não foi possível gravar %1: verifique se a pasta e o ficheiro podem ser escritos.\n")
            .arg(settings.fileName()));
    return 1;
}
