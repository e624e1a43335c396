#pragma once

// The program's default report of unhandled errors: an event handler's body
// runs under `guard`, and an error escaping it abandons the operation and is
// shown as a message box with its own text. Every handler of every window is
// wrapped (Qt does not let exceptions pass through its event dispatch).
//
// A db::DbError after which the connection is gone is reported the same way:
// the main window has already entered its failed-connection state from the
// connection's error event, so the report only adds the error's own message.

#include "db/DbError.h"

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace errors {

// Shows `message` (plain text) in the program's information box.
void report(QWidget *parent, const QString &message);

template<typename Body>
void guard(QWidget *parent, Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const db::DbError &e) {
        report(parent, e.message());
    } catch (const std::exception &e) {
        report(parent, QString::fromUtf8(e.what()));
    }
}

// A slot that runs a member handler under guard:
//   connect(ui->BtGravar, &QPushButton::clicked, this, errors::guarded(this, &TFX::BtGravarClick));
template<typename Window, typename... Args>
auto guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { guard(window, [&] { (window->*handler)(args...); }); };
}

}   // namespace errors
