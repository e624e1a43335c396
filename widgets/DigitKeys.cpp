#include "widgets/DigitKeys.h"

#include "logic/TextFilters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>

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

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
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

// What comes into the edit without its keys (pasted with Ctrl+V, Shift+Insert,
// the context menu or the middle button, dropped, composed by an input method)
// reaches the line edit's validator only: the text brought in keeps its digits,
// and one without any leaves the edit as it was. The edit's own validator (its
// length limit) then checks the result.
class DigitText : public QValidator {
public:
    explicit DigitText(QLineEdit *edit)
        : QValidator(edit), m_edit(edit), m_limit(edit->validator()), m_shown(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        // A text the program sets (a stored number, negative or with letters
        // from an import) is shown as it came: setText() clears the modified
        // flag before the text is validated. So is the user's undo back to it.
        if (m_edit->isModified())
            keepDigitsBrought(input, pos);
        return m_limit ? m_limit->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_limit)
            m_limit->fixup(input);
    }

private:
    // The text brought in ends at the cursor; what follows the cursor, and
    // what precedes the text as before, stayed.
    void keepDigitsBrought(QString &input, int &pos) const
    {
        const qsizetype end = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype after = input.size() - end;
        qsizetype start = 0;
        while (start < end && start < m_shown.size() - after && input[start] == m_shown[start])
            ++start;
        const QString brought = input.mid(start, end - start);
        if (isDigits(brought))
            return;
        QApplication::beep();
        QString digits;
        for (const QChar c : brought)
            if (isDigit(c))
                digits += c;
        input = digits.isEmpty() ? m_shown : input.left(start) + digits + input.right(after);
        pos = int(start + digits.size());
    }

    QLineEdit *m_edit;
    QPointer<const QValidator> m_limit;
    QString m_shown;   // the edit's text before the change being validated
};

}   // namespace

void restrict(QLineEdit *edit)
{
    edit->installEventFilter(new DigitFilter(edit));
    edit->setValidator(new DigitText(edit));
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
