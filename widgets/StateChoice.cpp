/*
 * Puts two radio buttons in one exclusive button group with ids 0 and 1, so the checked id is the
 * chosen item.
 */
#include "widgets/StateChoice.h"

#include <QAbstractButton>
#include <QButtonGroup>

StateChoice::StateChoice(QAbstractButton *inactive, QAbstractButton *active, QObject *parent)
    : QObject(parent), m_group(new QButtonGroup(this))
{
    m_group->addButton(inactive, 0);
    m_group->addButton(active, 1);
}

int StateChoice::itemIndex() const
{
    return m_group->checkedId();
}

void StateChoice::setItemIndex(int item)
{
    // Any item but 0 or 1 finds no button and changes nothing.
    if (QAbstractButton *button = m_group->button(item))
        button->setChecked(true);
}
