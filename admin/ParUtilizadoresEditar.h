#pragma once

#include "admin/logic/UsersWrite.h"
#include "ui_ParUtilizadoresEditar.h"

#include <QDialog>

class QButtonGroup;

// The modal user editor: it only collects and validates a user's name,
// password, e-mail and state, answering 6 ("Gravar") or 7 ("Cancelar"); the
// users screen writes them. It never receives a stored password: while
// altering the password starts empty, and left empty it keeps the stored one.
class TFParUtilizadoresEditar : public QDialog, public Ui::ParUtilizadoresEditar {
    Q_OBJECT
public:
    // `mayChooseState`: the state choice is enabled (administrators only).
    // `altering`: the values of an existing user, whose password may stay empty.
    TFParUtilizadoresEditar(bool mayChooseState, bool altering, QWidget *owner = nullptr);

    // RGEstado's item: 0 out of service, 1 in service, 2 administrator.
    int state() const;
    void setState(int value);

    users::UserValues values() const;

public slots:
    void BtGravarClick();

private:
    QButtonGroup *m_state;
    bool m_mayChooseState;
    bool m_altering;
};
