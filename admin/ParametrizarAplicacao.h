#pragma once

// The service tools of service mode (menu code 60): creating and seeding
// installations, repairing route entries and last-inspection stamps,
// removing one installation's data, and reading equipment corrections back
// from a corrected installation-state listing. Every tool acts at once and
// speaks through the plain message box; the tools that write several rows
// write all of them or none.

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_ParametrizarAplicacao.h"

#include <QWidget>

class TFParametrizarAplicacao : public QWidget, public Ui::ParametrizarAplicacao {
    Q_OBJECT
public:
    // `newUserPassword`: the password of the users that BtCriarNovasInst creates.
    TFParametrizarAplicacao(const WindowContext &context, const QString &newUserPassword, QWidget *parent = nullptr);

    db::Query MSQAux;   // the one equipment of a corrections row

public slots:
    void BtCriarNovasInstClick();
    void BtInserirNovaInstClick();
    void BtCorrigirRoteiroClick();
    void BtSincrHistVstClick();
    void BtRemoverDadosInstClick();
    void BtImportarDadosGlobalClick();

private:
    WindowContext m_context;
    qint32 cIdInstalacaoSel;
    QString m_newUserPassword;
};
