/*
 * Sets up the equipment editor: text limits, the level fields shown only for type 1, a blank day
 * for an unknown last inspection, a button group holding the active state, digit-only numeric
 * edits and a clear button for each edit. BtGravarClick refuses an empty name or out-of-range
 * numbers and otherwise closes with modal::Yes; Cancelar closes with modal::No.
 */
#include "equipment/InsAltEquip.h"

#include "widgets/DigitKeys.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/TextLimit.h"

#include <QButtonGroup>
#include <limits>

TFInsAltEquip::TFInsAltEquip(const WindowContext &context, quint16 pTipoEquip, QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    textlimit::limitAll(this);
    LbInstalacao->setText(context.chosenNow().name);
    EdNivel->setVisible(pTipoEquip == 1);
    // isVisibleTo is used because the dialog is not shown yet, so isVisible would answer false
    // even for type 1.
    BtNivel->setVisible(EdNivel->isVisibleTo(this));
    LbNivel->setVisible(EdNivel->isVisibleTo(this));

    // With noDay as the minimum, a picker holding noDay shows the special text, a blank.
    EdDataUltVist->setMinimumDate(noDay());
    EdDataUltVist->setSpecialValueText(QStringLiteral(" "));

    m_active = new QButtonGroup(this);
    // The button ids are the values active answers; checkedId gives -1 when neither is checked.
    m_active->addButton(RBNaoActivo, 0);
    m_active->addButton(RBActivo, 1);

    for (QLineEdit *numeric : {EdIdFicha, EdCodFab, EdIdPosPlanta, EdNivel})
        digitkeys::restrict(numeric);

    const std::pair<QAbstractButton *, QLineEdit *> clearing[] = {
        {BtDesigEq, EdDesigEq}, {BtCodEquip, EdCodEquip},       {BtPiso, EdPiso},  {BtIdFicha, EdIdFicha},
        {BtCodFab, EdCodFab},   {BtIdPosPlanta, EdIdPosPlanta}, {BtNivel, EdNivel}};
    for (const auto &[button, edit] : clearing)
        connect(button, &QAbstractButton::clicked, edit, &QLineEdit::clear);
    connect(BtObs, &QAbstractButton::clicked, EdObs, &QPlainTextEdit::clear);
    connect(BtGravar, &QAbstractButton::clicked, this, &TFInsAltEquip::BtGravarClick);
    connect(BtCancelar, &QAbstractButton::clicked, this, [this] { done(modal::No); });
}

int TFInsAltEquip::active() const
{
    return m_active->checkedId();
}

void TFInsAltEquip::setActivoEq(int value)
{
    // A value with no button, such as -1 or 2, leaves the group as it is.
    if (QAbstractButton *button = m_active->button(value))
        button->setChecked(true);
}

QDate TFInsAltEquip::noDay()
{
    return QDate(1899, 12, 30);
}

void TFInsAltEquip::BtGravarClick()
{
    // A name of only spaces counts as empty.
    if (EdDesigEq->text().trimmed().isEmpty()) {
        JanelaOK(this, QStringLiteral("Introduza o nome do equipamento/localização..."));
        return;
    }
    constexpr qint64 minInt = std::numeric_limits<qint32>::min(), maxInt = std::numeric_limits<qint32>::max();
    // The sheet and plan-position numbers must fit qint32 and the level qint16, so a level of
    // 40000 is refused; EdCodFab takes digits only but has no range check.
    const QString range = digitkeys::rangeRefusal({
        {EdIdFicha, LbIdFicha->text(), minInt, maxInt},
        {EdIdPosPlanta, LbIdPosPlanta->text(), minInt, maxInt},
        {EdNivel, LbNivel->text(), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()},
    });
    if (!range.isEmpty()) {
        JanelaOK(this, range);
        return;
    }
    done(modal::Yes);
}
