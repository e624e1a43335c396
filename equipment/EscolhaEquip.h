#pragma once

// The equipment picker: one active equipment of a type and installation. With
// the choice kind 1 it leaves out the equipment that already has a record for
// the given validity process. Its caller runs it through modal::exec, reads
// cIdEquipEsc after the answer 6 (2 = cancelled) and frees it.

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_EscolhaEquip.h"

#include <QDialog>

class ListWindowKit;

class TFEscolhaEquip : public QDialog, public Ui::EscolhaEquip {
    Q_OBJECT
public:
    // pIdEquip is accepted and not used. Builds and opens the list on the
    // context's connection (may throw db::DbError).
    TFEscolhaEquip(const WindowContext &context, QWidget *parent, qint32 pIdEquip, qint32 pInstSelec, qint32 pTipoEquip,
                   qint32 pTipoEscolha, qint32 pAux01TpEsc, const QString &pTxtProcesso);

    void RefrescarEquip();

    db::Query MSEquip;
    qint32 cIdEquipEsc = 0;   // the chosen IdRegEq, valid after the answer 6

public slots:
    void BtSeleccionarClick();
    void BtCancelarClick();

private:
    qint32 m_equipType;
    qint32 cIdInstalacaoSel;
    qint32 cTipoEscolha;
    qint32 cAux01TpEsc;
    ListWindowKit *m_list;
};
