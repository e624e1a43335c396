#include "app/AmbienteTrabalho.h"

#include "app/Main.h"
#include "ui_AmbienteTrabalho.h"
#include "widgets/ErrorReport.h"

#include <QStyle>

TFAmbienteTrabalho::TFAmbienteTrabalho(TFMain &main) : QWidget(&main), ui(std::make_unique<Ui::TFAmbienteTrabalho>())
{
    ui->setupUi(this);

    // The function buttons: their menu codes and icons.
    struct Funcao {
        TBotaoMenu *botao;
        quint16 codigo;
        QStyle::StandardPixmap icone;
    };
    const Funcao funcoes[] = {
        {ui->BtConfiguracao, 1, QStyle::SP_FileDialogDetailedView},
        {ui->BtProcValidade, 2, QStyle::SP_FileDialogInfoView},
        {ui->BtExtintores, 4, QStyle::SP_DialogApplyButton},
        {ui->BtHidrante, 5, QStyle::SP_DriveCDIcon},
        {ui->BtBotoeiras, 6, QStyle::SP_MediaStop},
        {ui->BtSensores, 7, QStyle::SP_MessageBoxWarning},
        {ui->BtCentralMonit, 8, QStyle::SP_FileDialogListView},
        {ui->BtSprinklers, 9, QStyle::SP_ArrowDown},
        {ui->BtPortasCF, 10, QStyle::SP_DialogOpenButton},
        {ui->BtObrasLojas, 11, QStyle::SP_DirIcon},
        {ui->BtChavesFluxo, 12, QStyle::SP_BrowserReload},
        {ui->BtValvulaRecalque, 13, QStyle::SP_DriveDVDIcon},
        {ui->BtHidranteUrbano, 14, QStyle::SP_ArrowUp},
        {ui->BtRelatorios, 40, QStyle::SP_FileIcon},
        {ui->BtUtilizadores, 50, QStyle::SP_DirHomeIcon},
        {ui->BtParAplicacao, 60, QStyle::SP_DialogResetButton},
    };
    for (const Funcao &f : funcoes) {
        f.botao->setIcon(style()->standardIcon(f.icone));
        const quint16 codigo = f.codigo;
        connect(f.botao, &QToolButton::clicked, this,
                [this, &main, codigo] { errors::guard(this, [&main, codigo] { main.BotaoMenuPressionado(codigo); }); });
    }
    ui->BtSaida->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui->BtSaida, &QToolButton::clicked, &main, &QWidget::close);
    ui->BtFechar->setIcon(style()->standardIcon(QStyle::SP_TabCloseButton));
    connect(ui->BtFechar, &QToolButton::clicked, this, &QWidget::close);

    ui->BtUtilizadores->hide();
    ui->BtParAplicacao->setVisible(main.cDadosAplicacao.ModoServico);
}

TFAmbienteTrabalho::~TFAmbienteTrabalho() = default;
