#pragma once

// Length limits of text edits counted the way the database counts a text: in
// characters (Unicode code points), not in UTF-16 units as QLineEdit's own
// maxLength does, which would split an emoji and store half a character.

#include "logic/TextLength.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace textlimit {

using textlength::characters;
// The first `maximum` characters of `text`, never cut inside a character.
QString cut(const QString &text, int maximum);

// Limits `edit` to `maximum` characters: typing past the limit is refused and
// a longer text (pasted or set) is cut after its last whole character.
void limit(QLineEdit *edit, int maximum);
// Gives every edit of `form` that the form limits by maxLength the same limit in characters.
void limitAll(QWidget *form);
// Shows a stored text whole: the edit's limit grows to hold a text longer than
// it (a number stored with more digits than the edit lets one type), so that
// saving a value the user did not touch writes it back unchanged.
void setWhole(QLineEdit *edit, const QString &text);
// The edit's limit in characters: the one set above, else its maxLength.
int maximum(const QLineEdit *edit);

// The validator that limit() attaches.
class CharacterLimit : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int maximum, QObject *parent);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    State validate(QString &input, int &pos) const override;

private:
    int m_maximum;
};

}   // namespace textlimit
