#include "widgets/ClearButton.h"

#include <QAction>
#include <QLineEdit>

void onClearButton(QLineEdit *edit, std::function<void()> handler)
{
    edit->setClearButtonEnabled(true);
    // The clear button is an action that QLineEdit creates with this name.
    auto *clear = edit->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
    Q_ASSERT(clear);
    QObject::connect(clear, &QAction::triggered, edit, [edit, handler = std::move(handler)] {
        edit->clear();
        handler();
    });
}
