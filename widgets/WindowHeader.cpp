/*
 * Fills the header labels from a window context and connects close buttons.
 */
#include "widgets/WindowHeader.h"

#include <QAbstractButton>
#include <QLabel>

namespace windowheader {

void showScope(const WindowContext &context, QLabel *LbGrupo, QLabel *LbInstalacao)
{
    // Visibility is set both ways, so a label shown before is hidden again outside group mode.
    LbGrupo->setVisible(context.groupMode);
    if (context.groupMode)
        LbGrupo->setText(context.groupName);
    LbInstalacao->setText(context.installation.name);
}

void closeWith(QWidget *window, std::initializer_list<QAbstractButton *> buttons)
{
    for (QAbstractButton *button : buttons)
        QObject::connect(button, &QAbstractButton::clicked, window, &QWidget::close);
}

}   // namespace windowheader
