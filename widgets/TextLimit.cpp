#include "widgets/TextLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace textlimit {

namespace {

// QLineEdit's own default: no limit set in the form.
constexpr int kUnlimited = 32767;

}   // namespace

QString cut(const QString &text, int maximum)
{
    int at = 0;
    for (int count = 0; at < text.size() && count < maximum; ++count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return text.left(at);
}

CharacterLimit::CharacterLimit(int maximum, QObject *parent) : QValidator(parent), m_maximum(maximum) {}

// The line edit takes a text changed here as the edit's result.
QValidator::State CharacterLimit::validate(QString &input, int &pos) const
{
    if (characters(input) > m_maximum) {
        input = cut(input, m_maximum);
        pos = std::min(pos, int(input.size()));
    }
    return Acceptable;
}

void limit(QLineEdit *edit, int maximum)
{
    // Room for `maximum` characters of two units each; the validator cuts at whole characters.
    edit->setMaxLength(std::min(2 * maximum, kUnlimited));
    // A limit set before is changed rather than doubled.
    if (auto *characterLimit = edit->findChild<CharacterLimit *>(QString(), Qt::FindDirectChildrenOnly))
        characterLimit->setMaximum(maximum);
    else
        edit->setValidator(new CharacterLimit(maximum, edit));
}

void limitAll(QWidget *form)
{
    for (QLineEdit *edit : form->findChildren<QLineEdit *>())
        if (edit->maxLength() < kUnlimited && !edit->validator())
            limit(edit, edit->maxLength());
}

void setWhole(QLineEdit *edit, const QString &text)
{
    if (characters(text) > maximum(edit))
        limit(edit, characters(text));
    edit->setText(text);
}

int maximum(const QLineEdit *edit)
{
    // The limit may work behind the edit's other validator (the digits of a numeric edit).
    if (const auto *characterLimit = edit->findChild<const CharacterLimit *>(QString(), Qt::FindDirectChildrenOnly))
        return characterLimit->maximum();
    return edit->maxLength();
}

}   // namespace textlimit
