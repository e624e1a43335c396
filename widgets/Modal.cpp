#include "widgets/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace modal {

namespace {
Player &player()
{
    static Player instance;
    return instance;
}

QVariant play(const Prompt &prompt)
{
    return player()(prompt);
}

// A message box sizes itself by its text and buttons only, so a short message
// under a long caption had its caption cut on the title bar. The box is made
// wide enough for the caption in a bold title font plus the title bar's buttons.
void fitCaption(QMessageBox &box, const QString &caption)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont title = QApplication::font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    const int width = QFontMetrics(title).horizontalAdvance(caption.trimmed()) + 160;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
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
        dialog->setResult(answer);
        return answer;
    }
    return dialog->exec();
}

void information(QWidget *parent, const QString &caption, const QString &html)
{
    if (hasPlayer()) {
        Prompt prompt;
        prompt.kind = Prompt::Kind::Information;
        prompt.text = html;
        play(prompt);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, html, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    fitCaption(box, caption);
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
    QMessageBox box(QMessageBox::NoIcon, caption, html, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::RichText);
    fitCaption(box, caption);
    QPushButton *yes = box.addButton(yesText, QMessageBox::YesRole);
    box.addButton(noText, QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes ? Yes : Cancel;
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
