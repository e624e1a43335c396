/*
 * Routes each modal interaction either to an installed player or to the real dialog. Every entry
 * point checks hasPlayer on each call. With a player, it packs its inputs into a Prompt and
 * converts the player's QVariant to an int or a path. Without one, it runs SmoothMessageDialog,
 * QMessageBox or QFileDialog, so installing or clearing the player takes effect at the next
 * prompt.
 */
#include "widgets/Modal.h"

#include "widgets/SmoothMessageDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace modal {

namespace {
Player &player()
{
    // A function-local static, created on first use and empty until setPlayer assigns it.
    static Player instance;
    return instance;
}

QVariant play(const Prompt &prompt)
{
    return player()(prompt);
}

// The platform's plain box keeps the platform's colours wherever it opens: a
// window's style sheet (an editor's QDialog background) would cascade into it.
QString plainBoxStyle()
{
    const QPalette colours = QApplication::palette();
    return QStringLiteral("QMessageBox { background-color: %1; color: %2; border: none; }")
        .arg(colours.color(QPalette::Window).name(), colours.color(QPalette::WindowText).name());
}

}   // namespace

void setPlayer(Player p)
{
    player() = std::move(p);
}
bool hasPlayer()
{
    return static_cast<bool>(player());
}

int exec(QDialog *dialog)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::Dialog;
        prompt.dialog = dialog;
        const int answer = play(prompt).toInt();
        // The dialog never ran, so its result is set to the player's answer for callers that read
        // dialog->result() afterwards.
        dialog->setResult(answer);
        return answer;
    }
    return dialog->exec();
}

void information(QWidget *parent, const QString &caption, const QString &html, Look look, const QString &details)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::Information;
        prompt.text = html;
        prompt.details = details;
        // The answer is ignored; play is called only so that the player receives the prompt and
        // its details.
        play(prompt);
        return;
    }
    if (look == Look::Program) {
        SmoothMessageDialog box(parent, caption, html, {QStringLiteral("OK")});
        box.exec();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, html, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    box.setStyleSheet(plainBoxStyle());
    box.setDetailedText(details);
    box.exec();
}

int question(QWidget *parent, const QString &caption, const QString &html, const QString &yesText,
             const QString &noText)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::Question;
        prompt.text = html;
        return play(prompt).toInt();
    }
    SmoothMessageDialog box(parent, caption, html, {yesText, noText});
    box.exec();
    // Button 0 holds yesText; any other value of clickedButton gives Cancel, so this box never
    // answers No.
    return box.clickedButton() == 0 ? Yes : Cancel;
}

QString saveFileName(QWidget *parent, const QString &proposed, const QString &filter, const QString &defaultSuffix)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::SaveFile;
        prompt.text = proposed;
        prompt.filter = filter;
        prompt.suffix = defaultSuffix;
        return play(prompt).toString();
    }
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);   // the callers ask themselves
    // A cancelled dialog, or one accepted with no file, yields an empty string, the same as a
    // player's empty cancelled answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString openFileName(QWidget *parent, const QString &filter)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::OpenFile;
        prompt.filter = filter;
        return play(prompt).toString();
    }
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

}   // namespace modal
