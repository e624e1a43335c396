#pragma once

// The "Estado " radio group of the editors: item 0 not active, item 1 active,
// read and set as the record's 1/0 flag.

#include <QObject>

class QAbstractButton;
class QButtonGroup;

class StateChoice : public QObject {
    Q_OBJECT
public:
    StateChoice(QAbstractButton *inactive, QAbstractButton *active, QObject *parent);

    int itemIndex() const;   // -1 when none is chosen
    void setItemIndex(int item);

private:
    QButtonGroup *m_group;
};
