#pragma once

// The validity dates editor: the day a process was last done (DataValidAnt) and
// the day until which it is valid (DataValidade) of one validity record. It only
// validates; its caller fills the two pickers and LbDataSugest, runs it through
// modal::exec, reads the pickers after the answer 6 and frees it.

#include "ui_InsAltDatasVal.h"

#include <QDialog>

class TFInsAltDatasVal : public QDialog, public Ui::InsAltDatasVal {
    Q_OBJECT
public:
    // pDiasPeriodo: the process's period of validity in days (the period button).
    TFInsAltDatasVal(QWidget *parent, const QString &pTxtInstalacao, const QString &pTxtProcesso, quint16 pDiasPeriodo);

    // Caption of the period button for a period of `days` days.
    static QString periodCaption(quint16 days);

public slots:
    void BtHojeClick();
    void BtHojeMenos1DiaClick();
    void BtHojeMais1DiaClick();
    void BtFimValidMenos1DiaClick();
    void BtFimValidMais1DiaClick();
    void BtFimValidMaisXDiasClick();
    void BtGravarClick();

private:
    quint16 cDiasMais;
};
