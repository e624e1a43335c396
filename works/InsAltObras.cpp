/*
 * Builds the modal works editor and converts its dates and active state. Each of the three date
 * pickers can show a blank: its lowest date is the zero moment, displayed as a space. setMoment
 * and storedMoment turn that blank into a null value and back. The active choice is a two-button
 * group that can also show neither button. Saving only checks that a name was given.
 */
#include "works/InsAltObras.h"

#include "logic/PhotoList.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/TextLimit.h"
#include "works/logic/WorkDates.h"

#include <QButtonGroup>

TFInsAltObras::TFInsAltObras(const WindowContext &context, QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    textlimit::limitAll(this);
    LbInstalacao->setText(context.chosenNow().name);

    for (QDateTimeEdit *picker : {EdDataInicio, EdDataFim, EdDataUltVist}) {
        // The zero moment's date becomes the picker's floor, so the picker's lowest reachable day
        // doubles as its "no date" value.
        picker->setMinimumDate(photolist::zeroMoment().date());
        picker->setSpecialValueText(QStringLiteral(" "));
    }

    m_active = new QButtonGroup(this);
    m_active->addButton(RBNaoActiva, 0);
    m_active->addButton(RBActiva, 1);

    connect(BtNomeObr, &QAbstractButton::clicked, EdNomeObr, &QLineEdit::clear);
    connect(BtPiso, &QAbstractButton::clicked, EdPiso, &QLineEdit::clear);
    connect(BtObsObr, &QAbstractButton::clicked, EdObsObr, &QPlainTextEdit::clear);
    connect(BtGravar, &QAbstractButton::clicked, this, &TFInsAltObras::BtGravarClick);
    connect(BtCancelar, &QAbstractButton::clicked, this, [this] { done(modal::No); });
}

void TFInsAltObras::setMoment(QDateTimeEdit *picker, const QDateTime &moment)
{
    // An invalid moment lands on the floor, which the special value text then shows as blank.
    picker->setDateTime(moment.isValid() ? moment : picker->minimumDateTime());
}

QVariant TFInsAltObras::storedMoment(const QDateTimeEdit *picker)
{
    // Any picker left on its floor day counts as blank, even if that day was picked by hand.
    if (picker->date() == picker->minimumDate())
        return {};
    return works::storedDay(picker->dateTime());
}

int TFInsAltObras::active() const
{
    return m_active->checkedId();
}

void TFInsAltObras::setActive(int value)
{
    if (QAbstractButton *button = m_active->button(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button be unchecked, so exclusivity is
    // switched off while both buttons are cleared and switched back on afterwards; checkedId then
    // reports -1.
    m_active->setExclusive(false);
    for (QAbstractButton *button : m_active->buttons())
        button->setChecked(false);
    m_active->setExclusive(true);
}

// The dates are not compared with each other.
void TFInsAltObras::BtGravarClick()
{
    // A name made only of spaces is refused like an empty one.
    if (EdNomeObr->text().trimmed().isEmpty()) {
        JanelaOK(this, QStringLiteral("Introduza a identificação da obra"));
        return;
    }
    done(modal::Yes);
}
