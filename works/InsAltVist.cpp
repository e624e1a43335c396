/*
 * Sets up the inspection-form editor: text limits, the installation heading, a two-choice active
 * state and digit-only position entry with clear buttons. The save check demands a non-blank
 * designation and a position within the qint32 range.
 */
#include "works/InsAltVist.h"

#include "widgets/DigitKeys.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/StateChoice.h"
#include "widgets/TextLimit.h"

#include <limits>

TFInsAltVist::TFInsAltVist(const WindowContext &context, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(nullptr)
{
    setupUi(this);
    textlimit::limitAll(this);
    LbInstalacao->setText(context.chosenNow().name);
    m_state = new StateChoice(RBNaoActiva, RBActiva, this);
    // EdPosVF is held to digit keys; the range check at save time still guards against values too
    // large for qint32.
    digitkeys::restrict(EdPosVF);
    connect(BtPosVF, &QAbstractButton::clicked, EdPosVF, &QLineEdit::clear);
    connect(BtDesigVst, &QAbstractButton::clicked, EdDesigVst, &QLineEdit::clear);
    connect(BtGravar, &QAbstractButton::clicked, this, &TFInsAltVist::BtGravarClick);
    connect(BtCancelar, &QAbstractButton::clicked, this, [this] { done(modal::No); });
}

int TFInsAltVist::activaVst() const
{
    return m_state->itemIndex();
}

void TFInsAltVist::setActivaVst(int item)
{
    m_state->setItemIndex(item);
}

// The position may stay empty (it is saved as 0).
void TFInsAltVist::BtGravarClick()
{
    if (EdDesigVst->text().trimmed().isEmpty()) {
        JanelaOK(this, QStringLiteral("Introduza:") + LbDesigVst->text());
        return;
    }
    // The label text names the field in any refusal, and the bounds are the full qint32 range.
    const QString range = digitkeys::rangeRefusal(
        {{EdPosVF, LbPosVF->text(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}});
    // An empty refusal text means the position passed.
    if (!range.isEmpty()) {
        JanelaOK(this, range);
        return;
    }
    done(modal::Yes);
}
