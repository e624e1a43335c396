/*
 * Runs the photo page. MSFotosVst holds the photos of one owner record, shown in a QueryGrid with
 * date, remark and id, while FotoCtrl shows the decoded current photo. The owner, its table and
 * its id field come from the Contexto c, and RefrescarFotos rebuilds the SQL from them and the
 * show-all checkbox. After a scroll of MSFotosVst, MSFotosVstAfterScroll syncs the grid and the
 * picture; RefrescarFotos detaches that handler while it reopens.
 */
#include "equipment/PaginaFotos.h"

#include "app/ErrorReport.h"
#include "app/Main.h"
#include "app/Modal.h"
#include "app/PhotoImage.h"
#include "app/VisualizarImg.h"
#include "equipment/PhotoList.h"
#include "equipment/QueryGrid.h"

#include <QHeaderView>
#include <QPointer>
#include <exception>

TPaginaFotos::TPaginaFotos(const Contexto &contexto, QWidget *parent)
    : QWidget(parent), MSFotosVst(contexto.MSLigacaoBD), c(contexto)
{
    setupUi(this);
    grelha = new QueryGrid(DBGridHist, &MSFotosVst,
                           {{QStringLiteral("DataFt"), QStringLiteral("Data"), Qt::AlignCenter, dayText},
                            {QStringLiteral("ObsFt"), QStringLiteral("Observações")},
                            {QStringLiteral("IdRegFt"), QStringLiteral("Id.")}},
                           this);
    // The remark takes the room the short columns leave.
    DBGridHist->horizontalHeader()->setStretchLastSection(false);
    // Column 1 is the ObsFt remark.
    DBGridHist->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ligarControlos();
}

TPaginaFotos::~TPaginaFotos() = default;

void TPaginaFotos::ligarControlos()
{
    using errors::guarded;
    connect(FotoCtrl, &PhotoBox::doubleClicked, this, guarded(this, &TPaginaFotos::FotoCtrlDblClick));
    connect(BtPrimeiroReFoto, &QPushButton::clicked, this, guarded(this, &TPaginaFotos::BtPrimeiroReFotoClick));
    connect(BtAnteriorFoto, &QPushButton::clicked, this, guarded(this, &TPaginaFotos::BtAnteriorFotoClick));
    connect(BtSeguinteFoto, &QPushButton::clicked, this, guarded(this, &TPaginaFotos::BtSeguinteFotoClick));
    connect(BtUltimoFoto, &QPushButton::clicked, this, guarded(this, &TPaginaFotos::BtUltimoFotoClick));
    connect(BtRefrescarFoto, &QPushButton::clicked, this, guarded(this, &TPaginaFotos::BtRefrescarFotoClick));
    connect(CBVisTdsFotos, &QCheckBox::clicked, this, guarded(this, &TPaginaFotos::CBVisTdsFotosClick));
}

// Reopens with the after-scroll handler detached; the first photo is then
// shown once, as the move to the first record would show it.
void TPaginaFotos::RefrescarFotos()
{
    FotoCtrl->hide();
    MSFotosVst.setAfterScroll({});
    grelha->reloadAround([this] {
        // The SQL takes the owner's id from c.campoIdDono and its DataUltVist, so c.dono must be
        // on the owner's record when this runs.
        equipment::setPhotoListSql(MSFotosVst, c.tabela, CBVisTdsFotos->isChecked(), c.dono->asInt(c.campoIdDono),
                                   c.dono->value(QStringLiteral("DataUltVist")));
        MSFotosVst.open();
    });
    MostrarFoto();
    // Reattached only after the single MostrarFoto, so later moves show their photo again.
    MSFotosVst.setAfterScroll([this] { MSFotosVstAfterScroll(); });
}

void TPaginaFotos::MSFotosVstAfterScroll()
{
    grelha->showCurrent();
    MostrarFoto();
}

// Only the current photo is decoded, scaled to the screen at most. Bytes that
// are no photo are not an error the user hears of: the picture just stays hidden.
void TPaginaFotos::MostrarFoto()
{
    FotoCtrl->hide();
    // A closed or empty list leaves the picture hidden.
    if (!MSFotosVst.isActive() || MSFotosVst.isEmpty())
        return;
    try {
        // Decoded into screenBox at most; an image that comes back null or a throw keeps FotoCtrl
        // hidden.
        const photo::Decoded foto = photo::decode(MSFotosVst.asBytes(QStringLiteral("FotoFt")), photo::screenBox());
        if (foto.image.isNull())
            return;
        FotoCtrl->setImage(foto.image);
        FotoCtrl->show();
    } catch (const std::exception &) {}
}

void TPaginaFotos::FotoCtrlDblClick()
{
    // The viewer frees itself when it closes.
    QPointer<TFVisualizarImg> visualizar = new TFVisualizarImg(FMain);
    // The viewer gets the raw FotoFt bytes, not the scaled image.
    visualizar->CarregarFotografia(MSFotosVst.asBytes(QStringLiteral("FotoFt")));
    modal::exec(visualizar);
    // The QPointer turns null if the viewer was already deleted, so close is called only on a live
    // viewer.
    if (visualizar)
        visualizar->close();
}

void TPaginaFotos::BtPrimeiroReFotoClick()
{
    // Navigation goes through the grid with the db::Query move as a member pointer.
    grelha->move(&db::Query::first);
}
void TPaginaFotos::BtAnteriorFotoClick()
{
    grelha->move(&db::Query::prior);
}
void TPaginaFotos::BtSeguinteFotoClick()
{
    grelha->move(&db::Query::next);
}
void TPaginaFotos::BtUltimoFotoClick()
{
    grelha->move(&db::Query::last);
}
void TPaginaFotos::BtRefrescarFotoClick()
{
    RefrescarFotos();
}
void TPaginaFotos::CBVisTdsFotosClick()
{
    // RefrescarFotos reads the checkbox state itself, so the click only has to trigger it.
    RefrescarFotos();
}
