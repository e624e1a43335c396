/*
 * Builds the works window over four queries on the context's connection. The list kit rebuilds
 * MSQObras from the choosers and filters. Each scroll shows the current work's answers from MSHist
 * and its remarks. Page changes go through PaginaChanging: entering the chart page rereads the
 * chart, and the photo page can refuse entry. Question rows load once, before the first list
 * build.
 */
#include "works/Obras.h"

#include "widgets/FifteenDayChart.h"
#include "widgets/ListWindowKit.h"
#include "widgets/PageChange.h"
#include "widgets/PaginaFotos.h"
#include "widgets/WindowHeader.h"
#include "works/WorksListPanel.h"
#include "works/logic/WorksAnswers.h"
#include "works/logic/WorksChart.h"

TFObras::TFObras(const WindowContext &context, QWidget *owner)
    : QWidget(owner), cIdInstalacaoSel(context.installation.id), MSQObras(context.connection),
      MSQAux(context.connection), MSPerg(context.connection), MSHist(context.connection), m_context(context)
{
    setupUi(this);
    // The window is deleted when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});
    fillChooser(CBDtVistoriado, works::worksStateItems());
    fillChooser(CBOrdenacao, works::orderItems());

    Grafico = new TGraficoVistorias({.initialTitle = QStringLiteral("nº de obras com vistorias realizadas "),
                                     .title = QStringLiteral("Nº de vistorias realizadas entre "),
                                     .countLines = works::inspectedWorksLines()},
                                    AdvSmoothTabPage1);
    LayoutGraficos->addWidget(Grafico);
    photosPage = new TPaginaFotos(context, {QStringLiteral("FotosObr"), &MSQObras, QStringLiteral("IdRegObr")},
                                  AdvSmoothTabPage2);
    LayoutFotos->addWidget(photosPage);

    // The kit's refresh reaction rebuilds through RefrescarObras, and the after-scroll reaction
    // keeps answers and remarks in step with the current row.
    m_list = works::worksListKit(this, *this, MSQObras, [this] { RefrescarObras(); });
    m_list->setAfterScroll([this] { MSQObrasAfterScroll(); });
    SGQuestoes->setTables(works::worksAnswerTables());
    new PageChangeGuard(Pagina, this, [this](int FromPage, int ToPage, bool &AllowChange) {
        PaginaChanging(FromPage, ToPage, AllowChange);
    });
    connectWorkbooks();

    // Question rows are loaded once, before the list is first built.
    CarregarQuestoes();
    RefrescarObras();
}

TFObras::~TFObras() = default;

void TFObras::CarregarQuestoes()
{
    SGQuestoes->loadQuestions(MSPerg, cIdInstalacaoSel);
}

void TFObras::MostrarRespostas()
{
    // With an empty list the answers are asked for work 0.
    const qint64 work = MSQObras.isEmpty() ? 0 : MSQObras.asInt(QStringLiteral("IdRegObr"));
    SGQuestoes->showAnswers(MSHist, cIdInstalacaoSel, work);
}

void TFObras::RefrescarObras()
{
    m_list->rebuild([this] {
        // Answers are cleared before the reopen so no answers from the previous list stay visible.
        SGQuestoes->clearAnswers();
        const works::WorksListChoice choice =
            works::worksChoice(*this, cIdInstalacaoSel, works::WorksState(CBDtVistoriado->currentIndex()));
        sqllines::reopen(MSQObras, works::worksListSql(choice));
    });
}

void TFObras::MSQObrasAfterScroll()
{
    MostrarRespostas();
    works::showRemarks(MSQObras, EdObs);
}

void TFObras::GraficoVistorias()
{
    // The chart's count is bound to the installation through PAR_ID_INST.
    Grafico->GraficoVistorias(MSQAux, {{QStringLiteral("PAR_ID_INST"), cIdInstalacaoSel}});
}

void TFObras::PaginaChanging(int FromPage, int ToPage, bool &AllowChange)
{
    Q_UNUSED(FromPage);
    switch (ToPage) {
    // The chart is recomputed every time page 1 is entered.
    case PageCharts: GraficoVistorias(); break;
    case PagePhotos:
        // When the photo page refuses entry, AllowChange false keeps the current page.
        if (!photosPage->enter())
            AllowChange = false;
        break;
    default: break;
    }
}
