#include "app/AmbienteTrabalho.h"

#include "ui_AmbienteTrabalho.h"
#include "widgets/ErrorReport.h"
#include "widgets/ProgramIcons.h"

TFAmbienteTrabalho::TFAmbienteTrabalho(QWidget *parent, bool serviceMode)
    : QWidget(parent), ui(std::make_unique<Ui::TFAmbienteTrabalho>())
{
    ui->setupUi(this);

    // The function buttons: their menu codes and pictures.
    struct Funcao {
        TBotaoMenu *botao;
        quint16 codigo;
        const char *icone;
    };
    const Funcao funcoes[] = {
        {ui->BtConfiguracao, 1, "configuracao"},
        {ui->BtProcValidade, 2, "validade"},
        {ui->BtExtintores, 4, "extintor"},
        {ui->BtHidrante, 5, "hidrante"},
        {ui->BtBotoeiras, 6, "botoeira"},
        {ui->BtSensores, 7, "sensor"},
        {ui->BtCentralMonit, 8, "central"},
        {ui->BtSprinklers, 9, "sprinkler"},
        {ui->BtPortasCF, 10, "porta-cf"},
        {ui->BtObrasLojas, 11, "obras"},
        {ui->BtChavesFluxo, 12, "chave-fluxo"},
        {ui->BtValvulaRecalque, 13, "valvula-recalque"},
        {ui->BtHidranteUrbano, 14, "hidrante-urbano"},
        {ui->BtRelatorios, 40, "relatorios"},
        {ui->BtUtilizadores, 50, "utilizadores"},
        {ui->BtParAplicacao, 60, "parametros"},
    };
    for (const Funcao &f : funcoes) {
        f.botao->setIcon(programIcon(f.icone));
        const quint16 codigo = f.codigo;
        connect(f.botao, &QToolButton::clicked, this,
                [this, codigo] { errors::guard(this, [this, codigo] { emit menuChosen(codigo); }); });
    }
    ui->BtSaida->setIcon(programIcon("saida"));
    connect(ui->BtSaida, &QToolButton::clicked, this, &TFAmbienteTrabalho::exitChosen);

    ui->BtUtilizadores->hide();
    ui->BtParAplicacao->setVisible(serviceMode);
}

TFAmbienteTrabalho::~TFAmbienteTrabalho() = default;
