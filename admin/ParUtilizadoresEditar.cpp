/*
 * The modal user editor. A button group maps the three state radio buttons to ids 0, 1 and 2, so
 * the state reads and writes as a number. Three buttons each clear their own edit. Gravar asks
 * users::refusal whether the values may be saved and closes with Yes only when it returns no
 * message; Cancelar closes with No.
 */
#include "admin/ParUtilizadoresEditar.h"

#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/TextLimit.h"

#include <QButtonGroup>

TFParUtilizadoresEditar::TFParUtilizadoresEditar(bool mayChooseState, bool altering, QWidget *owner)
    : QDialog(owner), m_state(new QButtonGroup(this)), m_mayChooseState(mayChooseState), m_altering(altering)
{
    setupUi(this);
    // The password edit has no limit of its own: a password longer than the
    // users' limit is refused on saving with its message, never cut as typed.
    textlimit::limitAll(this);
    // The ids match the stored state numbers, so checkedId() returns the state directly, or -1
    // when no button is checked.
    m_state->addButton(RBForaServico, 0);
    m_state->addButton(RBEmServico, 1);
    m_state->addButton(RBAdministrador, 2);
    // When disabled, the group still reports its checked id, so values() always carries a state.
    RGEstado->setEnabled(mayChooseState);
    if (altering)
        EdPassword->setPlaceholderText(QStringLiteral("em branco: fica a actual"));

    const std::pair<QAbstractButton *, QLineEdit *> clearing[] = {
        {BtNomeUtilizador, EdNomeUtilizador}, {BtPassword, EdPassword}, {BtEmail, EdEmail}};
    for (const auto &[button, edit] : clearing)
        connect(button, &QAbstractButton::clicked, edit, &QLineEdit::clear);
    connect(BtGravar, &QAbstractButton::clicked, this, &TFParUtilizadoresEditar::BtGravarClick);
    connect(BtCancelar, &QAbstractButton::clicked, this, [this] { done(modal::No); });
}

int TFParUtilizadoresEditar::state() const
{
    return m_state->checkedId();
}

void TFParUtilizadoresEditar::setState(int value)
{
    // A state outside the three choices shows none chosen.
    if (QAbstractButton *button = m_state->button(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive QButtonGroup will not let its checked button be unchecked, so exclusivity is
    // lifted briefly to clear the choice.
    m_state->setExclusive(false);
    if (QAbstractButton *chosen = m_state->checkedButton())
        chosen->setChecked(false);
    m_state->setExclusive(true);
}

users::UserValues TFParUtilizadoresEditar::values() const
{
    return {EdNomeUtilizador->text(), EdPassword->text(), EdEmail->text(), state()};
}

void TFParUtilizadoresEditar::BtGravarClick()
{
    // An empty refusal means the values are acceptable; otherwise the message is shown and the
    // dialog stays open for correction.
    if (const QString why = users::refusal(values(), m_altering, m_mayChooseState); !why.isEmpty()) {
        JanelaOK(this, why);
        return;
    }
    done(modal::Yes);
}
