/*
 * Sets up the route editor: text limits, the heading with the chosen installation, a two-choice
 * active state, a clear button for the designation and the save check. Saving demands a non-blank
 * designation and a position that passes works::fitsPosition.
 */
#include "works/InsAltRot.h"

#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/StateChoice.h"
#include "widgets/TextLimit.h"
#include "works/logic/RouteEntries.h"

TFInsAltRot::TFInsAltRot(const WindowContext &context, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(nullptr)
{
    setupUi(this);
    textlimit::limitAll(this);
    LbInstalacao->setText(context.chosenNow().name);
    // The active state is a StateChoice over the "não activo" and "activo" radio buttons, whose
    // item index is what activoRt returns.
    m_state = new StateChoice(RBNaoActivo, RBActivo, this);
    connect(BtDesigRot, &QAbstractButton::clicked, EdDesigRot, &QLineEdit::clear);
    connect(BtGravar, &QAbstractButton::clicked, this, &TFInsAltRot::BtGravarClick);
    connect(BtCancelar, &QAbstractButton::clicked, this, [this] { done(modal::No); });
}

int TFInsAltRot::activoRt() const
{
    return m_state->itemIndex();
}

void TFInsAltRot::setActivoRt(int item)
{
    m_state->setItemIndex(item);
}

// The spin edit has no bounds of its own, but the position is stored in 16 bits.
void TFInsAltRot::BtGravarClick()
{
    if (EdDesigRot->text().trimmed().isEmpty()) {
        // The message names the missing field through the label's own text.
        JanelaOK(this, QStringLiteral("Introduza:") + LbDesigRot->text());
        return;
    }
    if (!works::fitsPosition(EdPos->value())) {
        JanelaOK(this, works::positionOutOfRangeText(EdPos->value()));
        return;
    }
    done(modal::Yes);
}
