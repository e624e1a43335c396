#include "widgets/DigitKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace digitkeys {

namespace {

class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.isEmpty())
            return false;
        const QChar c = text.at(0);
        const bool accepted = text.size() == 1
            && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8) || c == QChar(13)
                || c == QChar(27));
        if (accepted)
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

}   // namespace digitkeys
