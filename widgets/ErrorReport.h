#pragma once

// The program's default report of unhandled errors: an event handler's body
// runs under `guard`, and an error escaping it abandons the operation and is
// shown as a message box with its own text. Every handler of every window is
// wrapped (Qt does not let exceptions pass through its event dispatch).
//
// A database or workbook engine error is shown in its Portuguese text
// (db::DbError::text, xls::userMessage); the database's or the engine's own
// words stay in the report's technical part. A db::DbError after which the
// connection is gone is reported the same way: the main window has already
// entered its failed-connection state from the connection's error event, so
// the report only adds the error's own message.

#include "db/DbError.h"
#include "widgets/WindowWatch.h"
#include "xls/ErrorText.h"

#include <QString>
#include <exception>
#include <utility>

namespace errors {

// Shows `message` (plain text) in the program's information box, with
// `technical` (the original words of a failure), when given, as its details.
void report(QWidget *parent, const QString &message, const QString &technical = {});
// True while a report's box is open (its own event loop runs timers).
bool reportOpen();

// The report's parent is followed while the body runs: a window that the body
// closed (pending messages processed in a long loop) leaves the report without one.
template<typename Body>
void guard(QWidget *parent, Body &&body)
{
    const WindowWatch window(parent);
    try {
        std::forward<Body>(body)();
    } catch (const db::DbError &e) {
        report(window.window(), e.text(), e.detail());
    } catch (const xls::Error &e) {
        report(window.window(), QString::fromStdString(xls::userMessage(e)), QString::fromStdString(e.detail()));
    } catch (const std::exception &e) {
        report(window.window(), QString::fromUtf8(e.what()));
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
