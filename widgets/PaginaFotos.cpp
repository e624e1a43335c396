/*
 * Implements the photos page. A ListWindowKit binds the grid and the navigation buttons to
 * MSFotosVst, whose SQL is rebuilt from the owner's current record each time the page is entered
 * or refreshed. Each move of the list decodes the current photograph into FotoCtrl. A double click
 * opens it in the viewer, and photoList hands the same query to the one-record photo report.
 */
#include "widgets/PaginaFotos.h"

#include "logic/PhotoImage.h"
#include "logic/PhotoList.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/Modal.h"
#include "widgets/VisualizarImg.h"

#include <QHeaderView>
#include <QPointer>
#include <exception>

TPaginaFotos::TPaginaFotos(const WindowContext &context, const Owners &owners, QWidget *parent)
    : QWidget(parent), MSFotosVst(context.connection), m_context(context), m_owners(owners)
{
    setupUi(this);
    // The grid shows the date as its day through dayText, then the remark, then the photograph's
    // id; the refresh button and the show-all box run RefrescarFotos.
    m_list =
        new ListWindowKit(this, MSFotosVst,
                          {.grid = DBGridHist,
                           .columns = {{QStringLiteral("DataFt"), QStringLiteral("Data"), Qt::AlignCenter, dayText},
                                       {QStringLiteral("ObsFt"), QStringLiteral("Observações")},
                                       {QStringLiteral("IdRegFt"), QStringLiteral("Id.")}},
                           .navigation = {BtPrimeiroReFoto, BtAnteriorFoto, BtSeguinteFoto, BtUltimoFoto},
                           .refreshButtons = {BtRefrescarFoto, CBVisTdsFotos},
                           .waitWindow = false},
                          [this] { RefrescarFotos(); });
    // After each move of the list the picture is redrawn, so FotoCtrl follows the current row.
    m_list->setAfterScroll([this] { MostrarFoto(); });
    // The remark takes the room the short columns leave.
    DBGridHist->horizontalHeader()->setStretchLastSection(false);
    DBGridHist->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // errors::guarded routes any error raised while opening the viewer to the program's error
    // report instead of letting it leave the slot.
    connect(FotoCtrl, &PhotoBox::doubleClicked, this, errors::guarded(this, &TPaginaFotos::FotoCtrlDblClick));
}

TPaginaFotos::~TPaginaFotos() = default;

void TPaginaFotos::RefrescarFotos()
{
    // Hidden first so that, if the reopen fails, no photograph of the previous owner stays on
    // screen.
    FotoCtrl->hide();
    m_list->reopen([this] {
        // The SQL depends on the checkbox (all photographs or only the last inspection's), the
        // owner's id and its DataUltVist, each read at the moment of the refresh.
        photolist::setPhotoListSql(MSFotosVst, m_owners.tabela, CBVisTdsFotos->isChecked(),
                                   m_owners.owner->asInt(m_owners.ownerIdField),
                                   m_owners.owner->value(QStringLiteral("DataUltVist")));
        MSFotosVst.open();
    });
}

bool TPaginaFotos::enter()
{
    if (!m_owners.owner->hasCurrentRow())
        return false;
    RefrescarFotos();
    return true;
}

// Only the current photo is decoded, scaled to the screen at most. Bytes that
// are no photo are not an error the user hears of: the picture just stays hidden.
void TPaginaFotos::MostrarFoto()
{
    // Hidden first so that an empty list or bytes that fail to decode leave no earlier picture
    // showing.
    FotoCtrl->hide();
    if (!MSFotosVst.hasCurrentRow())
        return;
    try {
        const photo::Decoded photo = photo::decode(MSFotosVst.asBytes(QStringLiteral("FotoFt")), photo::screenBox());
        if (photo.image.isNull())
            return;
        FotoCtrl->setImage(photo.image);
        FotoCtrl->show();
    } catch (const std::exception &) {}
}

void TPaginaFotos::FotoCtrlDblClick()
{
    // The viewer frees itself when it closes.
    QPointer<TFVisualizarImg> viewer = new TFVisualizarImg(m_context, window());
    // The viewer is given the stored bytes of the current row rather than FotoCtrl's scaled image.
    viewer->loadPhoto(MSFotosVst.asBytes(QStringLiteral("FotoFt")));
    modal::exec(viewer);
    // The QPointer is null when the viewer already deleted itself on closing during exec; only a
    // viewer still alive is closed here.
    if (viewer)
        viewer->close();
}

onerecord::PhotoList TPaginaFotos::photoList()
{
    // Only the picture control is captured, not the page, and the report's show callback sets its
    // image directly without going through MostrarFoto.
    PhotoBox *picture = FotoCtrl;
    return onerecord::photosOf(MSFotosVst, [picture](const QImage &image) { picture->setImage(image); });
}
