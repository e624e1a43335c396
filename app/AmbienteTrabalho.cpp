#include "app/AmbienteTrabalho.h"

#include "ui_AmbienteTrabalho.h"
#include "widgets/ErrorReport.h"
#include "widgets/ProgramIcons.h"

TFAmbienteTrabalho::TFAmbienteTrabalho(QWidget *parent, bool serviceMode)
    : QWidget(parent), ui(std::make_unique<Ui::TFAmbienteTrabalho>())
{
    ui->setupUi(this);

    // The function buttons: their menu codes and pictures.
    struct Function {
        TBotaoMenu *button;
        quint16 code;
        const char *iconName;
    };
    const Function functions[] = {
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
    for (const Function &f : functions) {
        f.button->setIcon(programIcon(f.iconName));
        const quint16 code = f.code;
        connect(f.button, &QToolButton::clicked, this,
                [this, code] { errors::guard(this, [this, code] { emit menuChosen(code); }); });
    }
    ui->BtSaida->setIcon(programIcon("saida"));
    connect(ui->BtSaida, &QToolButton::clicked, this, &TFAmbienteTrabalho::exitChosen);

    ui->BtUtilizadores->hide();
    ui->BtParAplicacao->setVisible(serviceMode);
}

TFAmbienteTrabalho::~TFAmbienteTrabalho() = default;
