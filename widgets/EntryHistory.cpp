/*
 * Gives a line edit a history of what was entered. attach fits it with a case-insensitive
 * completer over an empty string list that the edit owns. remember puts the current text at the
 * top of that list.
 */
#include "widgets/EntryHistory.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

namespace entryhistory {

void attach(QLineEdit *edit)
{
    auto *completer = new QCompleter(new QStringListModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    edit->setCompleter(completer);
}

void remember(QLineEdit *edit)
{
    const QString text = edit->text();
    auto *model = edit->completer() ? qobject_cast<QStringListModel *>(edit->completer()->model()) : nullptr;
    // Does nothing for empty text, for an edit without that list model, or for text already
    // listed. The contains check is case-sensitive, so "Abc" and "abc" are both kept.
    if (text.isEmpty() || !model || model->stringList().contains(text))
        return;
    // Inserts at row 0, so the newest entry is offered first.
    model->insertRows(0, 1);
    model->setData(model->index(0), text);
}

}   // namespace entryhistory
