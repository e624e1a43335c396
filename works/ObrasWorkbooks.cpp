// The works window's workbooks: the works listing, and the inspection sheet
// and photo report of the current work.

#include "works/Obras.h"

#include "widgets/ErrorReport.h"
#include "widgets/ExportFrame.h"
#include "widgets/OneRecordReport.h"
#include "widgets/PaginaFotos.h"
#include "widgets/QueryListing.h"
#include "works/logic/WorksWorkbooks.h"

// Wires the three workbook buttons to their handlers, each wrapped by errors::guarded; the photo
// report button is reached through photosPage, so that page must exist before this runs.
void TFObras::connectWorkbooks()
{
    using errors::guarded;
    connect(BtExpPrinterPntLidos, &QPushButton::clicked, this, guarded(this, &TFObras::BtExpPrinterPntLidosClick));
    connect(BtImprimirQuestoes, &QPushButton::clicked, this, guarded(this, &TFObras::BtImprimirQuestoesClick));
    connect(photosPage->BtRelatorioFotosObras, &QPushButton::clicked, this,
            guarded(this, &TFObras::BtRelatorioFotosObrasClick));
}

void TFObras::BtExpPrinterPntLidosClick()
{
    // Exports the works list as MSQObras holds it now, keyed by IdRegObr and laid out by
    // works::worksListingColumns; the workbook's title is the installation label followed by " -
    // OBRAS/VISTORIAS".
    listing::QueryListing list;
    // A pointer to the window's own query, so the export reads the rows as currently filtered and
    // ordered.
    list.list = &MSQObras;
    list.keyField = QStringLiteral("IdRegObr");
    list.columns = works::worksListingColumns();
    exportframe::run(listing::member(this, QStringLiteral("ListagemObras.xls"), QStringLiteral("LIST_OBRAS_"),
                                     exportframe::Moment::Compact,
                                     LbInstalacao->text() + QStringLiteral(" - OBRAS/VISTORIAS"), list),
                     m_context);
}

// The current work, for its sheet and photo report.
static onerecord::RecordSource currentWork(TFObras &w)
{
    // The layout is a lambda capturing w by reference, so it is built only when called, from
    // whatever row MSQObras is on then and with that day's date; w must therefore outlive the
    // returned source.
    return {&w, &w.MSQObras, QStringLiteral("IdRegObr"),
            [&w] { return works::sheetLayout(w.MSQObras, w.LbInstalacao->text(), QDate::currentDate()); },
            &w.SGQuestoes->sheet()};
}

void TFObras::BtImprimirQuestoesClick()
{
    // The sheet and the photo report share the currentWork source; they differ in workbook name
    // and prefix, and the photo report also takes the photo page's list.
    exportframe::run(
        onerecord::sheetOf(currentWork(*this), QStringLiteral("ObraVistoria.xls"), QStringLiteral("OBRA_VST_")),
        m_context);
}

void TFObras::BtRelatorioFotosObrasClick()
{
    exportframe::run(onerecord::photoReportOf(currentWork(*this), QStringLiteral("ObraRelatFotoVst.xls"),
                                              QStringLiteral("OBRA_REL_VST_FT"), photosPage->photoList()),
                     m_context);
}
