/*
 * Sets up the function panel: each button gets its picture and emits menuChosen with its fixed
 * code, and the exit button emits exitChosen.
 */
#include "app/AmbienteTrabalho.h"

#include "widgets/ErrorReport.h"
#include "widgets/ProgramIcons.h"

TFAmbienteTrabalho::TFAmbienteTrabalho(QWidget *parent, bool serviceMode) : QWidget(parent)
{
    setupUi(this);

    // The function buttons: their menu codes and pictures.
    struct Function {
        TBotaoMenu *button;
        quint16 code;
        const char *iconName;
    };
    const Function functions[] = {
        {BtConfiguracao, 1, "configuracao"},
        {BtProcValidade, 2, "validade"},
        {BtExtintores, 4, "extintor"},
        {BtHidrante, 5, "hidrante"},
        {BtBotoeiras, 6, "botoeira"},
        {BtSensores, 7, "sensor"},
        {BtCentralMonit, 8, "central"},
        {BtSprinklers, 9, "sprinkler"},
        {BtPortasCF, 10, "porta-cf"},
        {BtObrasLojas, 11, "obras"},
        {BtChavesFluxo, 12, "chave-fluxo"},
        {BtValvulaRecalque, 13, "valvula-recalque"},
        {BtHidranteUrbano, 14, "hidrante-urbano"},
        {BtRelatorios, 40, "relatorios"},
        {BtUtilizadores, 50, "utilizadores"},
        {BtParAplicacao, 60, "parametros"},
    };
    for (const Function &f : functions) {
        f.button->setIcon(programIcon(f.iconName));
        // The code is copied so that each lambda captures its own value; the emit runs under
        // errors::guard with this panel.
        const quint16 code = f.code;
        connect(f.button, &QToolButton::clicked, this,
                [this, code] { errors::guard(this, [this, code] { emit menuChosen(code); }); });
    }
    BtSaida->setIcon(programIcon("saida"));
    connect(BtSaida, &QToolButton::clicked, this, &TFAmbienteTrabalho::exitChosen);

    // The users button stays hidden in either mode, and the parameters button shows only in
    // service mode.
    BtUtilizadores->hide();
    BtParAplicacao->setVisible(serviceMode);
}
