/*
 * Implements the validity dates dialog. The constructor sets the two labels, captions the period
 * button from the period in days and connects each date button through errors::guarded, and
 * Cancelar ends the dialog with modal::No. The buttons only move the two pickers, always to the
 * end of a day through calendar::dayEnd. BtGravarClick closes with modal::Yes only when the end of
 * validity is later than the last done date.
 */
#include "equipment/InsAltDatasVal.h"

#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"
#include "widgets/ErrorReport.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"

#include <QPushButton>

TFInsAltDatasVal::TFInsAltDatasVal(QWidget *parent, const QString &pTxtInstalacao, const QString &pTxtProcesso,
                                   quint16 pDiasPeriodo)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), cDiasMais(pDiasPeriodo)
{
    setupUi(this);
    LbInstalacao->setText(pTxtInstalacao);
    LbProcesso->setText(pTxtProcesso);
    BtFimValidMaisXDias->setText(periodCaption(cDiasMais));

    const auto on = [this](QPushButton *button, void (TFInsAltDatasVal::*handler)()) {
        connect(button, &QPushButton::clicked, this, errors::guarded(this, handler));
    };
    on(BtHoje, &TFInsAltDatasVal::BtHojeClick);
    on(BtHojeMenos1Dia, &TFInsAltDatasVal::BtHojeMenos1DiaClick);
    on(BtHojeMais1Dia, &TFInsAltDatasVal::BtHojeMais1DiaClick);
    on(BtFimValidMenos1Dia, &TFInsAltDatasVal::BtFimValidMenos1DiaClick);
    on(BtFimValidMais1Dia, &TFInsAltDatasVal::BtFimValidMais1DiaClick);
    on(BtFimValidMaisXDias, &TFInsAltDatasVal::BtFimValidMaisXDiasClick);
    on(BtGravar, &TFInsAltDatasVal::BtGravarClick);
    connect(BtCancelar, &QPushButton::clicked, this, [this] { done(modal::No); });
}

QString TFInsAltDatasVal::periodCaption(quint16 days)
{
    // Example: 180 gives "+6 meses"; 90 matches no case and gives "+90 dias".
    switch (days) {
    case 365: return QStringLiteral("+1 ano");
    case 360: return QStringLiteral("+12 meses");
    case 180: return QStringLiteral("+6 meses");
    case 1800: return QStringLiteral("+60 meses");
    case 1825: return QStringLiteral("+5 anos");
    case 30: return QStringLiteral("+1 mês");
    default: return QStringLiteral("+%1 dias").arg(days);
    }
}

void TFInsAltDatasVal::BtHojeClick()
{
    // Today, set to the end of the day.
    EdDataValidAnt->setDateTime(calendar::dayEnd(QDate::currentDate()));
}

void TFInsAltDatasVal::BtHojeMenos1DiaClick()
{
    // Steps from the date the picker holds, not from today, so repeated presses go back one day
    // each.
    EdDataValidAnt->setDateTime(calendar::dayEnd(calendar::minusDays(EdDataValidAnt->date(), 1)));
}

void TFInsAltDatasVal::BtHojeMais1DiaClick()
{
    EdDataValidAnt->setDateTime(calendar::dayEnd(calendar::plusDays(EdDataValidAnt->date(), 1)));
}

void TFInsAltDatasVal::BtFimValidMenos1DiaClick()
{
    EdDataValidade->setDateTime(calendar::dayEnd(calendar::minusDays(EdDataValidade->date(), 1)));
}

void TFInsAltDatasVal::BtFimValidMais1DiaClick()
{
    EdDataValidade->setDateTime(calendar::dayEnd(calendar::plusDays(EdDataValidade->date(), 1)));
}

void TFInsAltDatasVal::BtFimValidMaisXDiasClick()
{
    // Counted from the day the process was done, not from today.
    EdDataValidade->setDateTime(calendar::dayEnd(calendar::plusDays(EdDataValidAnt->date(), cDiasMais)));
}

void TFInsAltDatasVal::BtGravarClick()
{
    // The end must be strictly later; an equal or earlier end is refused with a message built from
    // the two labels, and the dialog stays open.
    if (EdDataValidade->dateTime() > EdDataValidAnt->dateTime()) {
        done(modal::Yes);
        return;
    }
    JanelaOK(this, LbProcValidEm->text() + QStringLiteral(" >= ") + LbValidoAte->text());
}
