#include "widgets/DigitKeys.h"

#include "logic/TextFilters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace digitkeys {

namespace {

// Whether the key would put a character into the edit, as QLineEdit decides:
// a printable text, not typed with Ctrl (a shortcut). Tab, Delete, Backspace,
// Enter, Escape and the Ctrl shortcuts carry control characters, the arrows
// and Home/End none.
bool typesCharacter(const QKeyEvent &key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar c = text.front();
    return c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_Format
        || c.category() == QChar::Other_PrivateUse;
}

bool isDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (!typesCharacter(key) || isDigits(key.text()))
            return false;
        QApplication::beep();
        return true;
    }
};

}   // namespace

void restrict(QLineEdit *edit)
{
    edit->installEventFilter(new DigitFilter(edit));
}

QString rangeRefusal(std::initializer_list<NumberColumn> columns)
{
    for (const NumberColumn &column : columns)
        if (sqllines::beyondRange(column.edit->text(), column.minimum, column.maximum))
            return QStringLiteral("O número %1 de «%2» não pode ser gravado: escolha um número entre %3 e %4.")
                .arg(column.edit->text().trimmed(), column.label)
                .arg(column.minimum)
                .arg(column.maximum);
    return {};
}

}   // namespace digitkeys
