#include "app/AmbienteTrabalho.h"

#include "widgets/ErrorReport.h"
#include "widgets/ProgramIcons.h"

TFAmbienteTrabalho::TFAmbienteTrabalho(QWidget *parent, bool serviceMode) : QWidget(parent)
{
    setupUi(this);

    // The function buttons: their menu codes and pictures.
    struct Funcao {
        TBotaoMenu *botao;
        quint16 codigo;
        const char *icone;
    };
    const Funcao funcoes[] = {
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
    for (const Funcao &f : funcoes) {
        f.botao->setIcon(programIcon(f.icone));
        const quint16 codigo = f.codigo;
        connect(f.botao, &QToolButton::clicked, this,
                [this, codigo] { errors::guard(this, [this, codigo] { emit menuChosen(codigo); }); });
    }
    BtSaida->setIcon(programIcon("saida"));
    connect(BtSaida, &QToolButton::clicked, this, &TFAmbienteTrabalho::exitChosen);

    BtUtilizadores->hide();
    BtParAplicacao->setVisible(serviceMode);
}
