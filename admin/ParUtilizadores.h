#pragma once

#include "admin/logic/UsersList.h"
#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_ParUtilizadores.h"

#include <QWidget>

class ListWindowKit;
class TFParUtilizadoresEditar;

// The users screen: the users of the workstation's scope with their state
// there. Administrators create users, change any user's name, password,
// e-mail and state and take users out of the scope; any other user sees and
// alters only his own row, state aside. The list follows the name search at
// every keystroke, and its order and direction at every change.
class TFParUtilizadores : public QWidget, public Ui::ParUtilizadores {
    Q_OBJECT
public:
    explicit TFParUtilizadores(const WindowContext &context, QWidget *owner = nullptr);
    ~TFParUtilizadores() override;

    // Rebuilds the list from the search, order and direction, and opens it.
    void RefrescarUtilizadores();
    // Writes the editor's values: a new user (cIdRegActual 0) or cIdRegActual's row.
    void GravarUtilizador(const TFParUtilizadoresEditar &editor);

    // What the list is built from right now.
    users::ListChoice currentChoice() const;

    qint32 cIdRegActual = 0;
    qint32 cIdInstalacaoSel = 0;

    db::Query MSQueryUtilizadores;   // the list

public slots:
    void BtInserirClick();
    void BtAlterarClick();
    void BtRemoverClick();

private:
    // The editor's answer: the values are written on 6 only.
    void edit(TFParUtilizadoresEditar &editor);

    WindowContext m_context;
    ListWindowKit *m_list = nullptr;
};
