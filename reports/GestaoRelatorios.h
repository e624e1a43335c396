#pragma once

// The reports window (menu code 40, "Relatórios"): seven workbook reports and
// one on-screen chart about the installation, each started by one button. The
// window copies no installation: every report binds its queries to the
// chooser's installation of the moment, while its header and the workbooks'
// titles name the installation chosen when the window opened. Every press of
// the menu button opens a new, independent window. It only reads the database.

#include "logic/WindowContext.h"
#include "reports/logic/ReportDefinition.h"
#include "ui_GestaoRelatorios.h"

#include <QWidget>
#include <array>

class TGraficoVistorias;

class TFGestaoRelatorios : public QWidget, public Ui::GestaoRelatorios {
    Q_OBJECT
public:
    // Loads nothing and opens no query.
    explicit TFGestaoRelatorios(const WindowContext &context, QWidget *parent = nullptr);
    ~TFGestaoRelatorios() override;

    // The chooser's installation now, read each time a report binds a query.
    qint32 installationNow() const;
    // The installation the workbooks' titles name: the one chosen when the window opened.
    QString installationLabel() const;
    // Runs one workbook report through the window's protocol (reports/ReportRun.h).
    void runReport(const reports::ReportDefinition &report);

    // Shown when the chart is asked for while a report of the window runs:
    // both read the window's MSEquip.
    static constexpr const char *kChartWaitsForReport =
        "Está a decorrer um relatório nesta janela: espere que acabe, ou cancele-o, antes de ver o gráfico.";

    // Month abbreviations, "jan" .. "dez", for month 1 .. 12 at index 0 .. 11.
    static const std::array<QString, 12> cMeses;

    reports::ReportQueries queries;   // MSGraf, MSQuest, MSVistorias, MSRoteiros, MSEquip
    TGraficoVistorias *Grafico;       // the 15-day chart and its title LbTituloVist

public slots:
    void BtAnaliseSemanalEstClick();
    void BtAnaliseSegurancaClick();
    void BtRelatVistoriasClick();
    void BtListDefRotClick();
    void BtVistoriasCProbClick();
    void BtEquipamentosClick();
    void BtSegMensalClick();
    void BtVerifVistClick();

private:
    // A listing built from the installation's name and the day at the click.
    void runListing(reports::ListingBuilder build);

    WindowContext m_context;
    bool m_reportRunning = false;
};
