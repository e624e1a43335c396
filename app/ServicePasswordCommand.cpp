/*
 * Sets the service password from the command line: it reads the password twice from standard
 * input, with terminal echo off, and saves it only if it is long enough and both readings match.
 * The settings file is refused if it already reports an error. After saving, the password is
 * checked against the stored file. The return value is 0 on success and 1 on every refusal or
 * failure.
 */
#include "app/ServicePasswordCommand.h"

#include "logic/Settings.h"
#include "logic/TextLength.h"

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

// Prompts and messages go to standard error and are flushed at once, so a prompt appears before
// input is read.
void say(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// One line from standard input; the terminal does not echo it. nullopt at the
// end of the input.
std::optional<QString> readSecret(const QString &prompt)
{
    say(prompt);
    termios saved{};
    // Echo is switched off only when standard input is a terminal; piped input is read unchanged.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    const bool gotLine = bool(std::getline(std::cin, line));
    if (terminal) {
        // The saved terminal mode is restored even when no line was read, and a newline is printed
        // because the user's Enter was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        say(QStringLiteral("\n"));
    }
    if (!gotLine)
        return std::nullopt;
    return QString::fromLocal8Bit(line);
}

}   // namespace

int setServicePasswordCommand(Settings &settings)
{
    // The settings file is left unchanged if it already has an error, and no password is asked
    // for.
    if (!settings.fileError().isEmpty()) {
        say(settings.fileError() + QStringLiteral("\nCorrija o ficheiro; nada foi mudado.\n"));
        return 1;
    }
    const auto first = readSecret(QStringLiteral("Nova password de serviço: "));
    if (!first)
        return 1;
    if (textlength::characters(*first) < kMinLength) {
        say(QStringLiteral("A password de serviço precisa de pelo menos %1 caracteres; nada foi mudado.\n")
                .arg(kMinLength));
        return 1;
    }
    const auto second = readSecret(QStringLiteral("Repita a password de serviço: "));
    // The end of input on the second reading is treated like a mismatch.
    if (!second || *second != *first) {
        say(QStringLiteral("As duas passwords não são iguais; nada foi mudado.\n"));
        return 1;
    }
    settings.setServicePassword(*first);
    settings.sync();
    // Read back after sync, so success is reported only if the password really reached the file.
    if (settings.verifyServicePassword(*first)) {
        say(QStringLiteral("Password de serviço gravada em %1.\n").arg(settings.fileName()));
        return 0;
    }
    say(QStringLiteral("Não foi possível gravar %1: verifique se a pasta e o ficheiro podem ser escritos.\n")
            .arg(settings.fileName()));
    return 1;
}
