// The equipment window's workbooks: its two listings, the inspection sheet and
// the photo report of the current equipment and, in service mode, the equipment import.

#include "equipment/Extintores.h"

#include "equipment/PaginaProcValidade.h"
#include "equipment/logic/EquipImport.h"
#include "equipment/logic/EquipWorkbooks.h"
#include "widgets/ErrorReport.h"
#include "widgets/ExportFrame.h"
#include "widgets/ImportFrame.h"
#include "widgets/OneRecordReport.h"
#include "widgets/PaginaFotos.h"
#include "widgets/QueryListing.h"

// Two of the five buttons belong to the validity and photo pages, so validityPage and photosPage
// must already be created when this runs, since both are dereferenced here; each handler is
// connected through errors::guarded.
void TFExtintores::connectWorkbooks()
{
    using errors::guarded;
    connect(BtExpPrinterPntLidos, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtExpPrinterPntLidosClick));
    connect(validityPage->BtListarProcValid, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtListarProcValidClick));
    connect(BtImprimirQuestoes, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtImprimirQuestoesClick));
    connect(photosPage->BtRelatorioFotosObras, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtRelatorioFotosObrasClick));
    connect(BtImportarDadosExcel, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtImportarDadosExcelClick));
}

void TFExtintores::BtExpPrinterPntLidosClick()
{
    // Lists the rows of MSEquip, the window's current list, keyed by IdRegEq; the template, the
    // columns and the file prefix all follow m_windowEquipType, and the prefix also takes the
    // equipment label's text.
    listing::QueryListing list;
    list.list = &MSEquip;
    list.keyField = QStringLiteral("IdRegEq");
    list.columns = equipment::equipListingColumns(m_windowEquipType);
    exportframe::run(listing::member(this, equipment::equipListingTemplate(m_windowEquipType),
                                     equipment::equipListingPrefix(m_windowEquipType, LbEquipamento->text()),
                                     exportframe::Moment::Spaced, LbInstalacao->text(), list),
                     m_context);
}

void TFExtintores::BtListarProcValidClick()
{
    // The listing reads the validity page's own query, not MSEquip, and is handed the page's
    // showCurrentRecord as putBack; the lambda holds the page by reference.
    TPaginaProcValidade &page = *validityPage;
    listing::QueryListing list;
    list.list = &page.MSQProcValid;
    list.keyField = QStringLiteral("IdRegEq");
    list.columns = equipment::validityListingColumns(QStringLiteral("AuxDVenc"), false);
    list.putBack = [&page] { page.showCurrentRecord(); };
    exportframe::run(
        listing::member(
            this, QStringLiteral("ListagemValidade.xls"),
            equipment::validityListingPrefix(page.CBProVal->currentIndex(), LbEquipamento->text()),
            exportframe::Moment::Compact,
            LbInstalacao->text() + QStringLiteral(" - PROCESSOS/VALIDADE - ") + page.CBProVal->currentText(), list),
        m_context);
}

// The current equipment, for its sheet and photo report.
static onerecord::RecordSource currentEquipment(TFExtintores &w)
{
    // The layout lambda is only evaluated when it is called, so it reads MSEquip's record and
    // today's date at that moment; it holds the window by reference, so the source must not
    // outlive it.
    return {&w, &w.MSEquip, QStringLiteral("IdRegEq"),
            [&w] { return equipment::sheetLayout(w.MSEquip, w.LbInstalacao->text(), QDate::currentDate()); },
            &w.SGQuestoes->sheet()};
}

void TFExtintores::BtImprimirQuestoesClick()
{
    exportframe::run(
        onerecord::sheetOf(currentEquipment(*this), QStringLiteral("EquipVistoria.xls"), QStringLiteral("EQUIP_VST_")),
        m_context);
}

void TFExtintores::BtRelatorioFotosObrasClick()
{
    // The same record source as the sheet, plus the photo list of the photo page.
    exportframe::run(onerecord::photoReportOf(currentEquipment(*this), QStringLiteral("EquipRelatFoto.xls"),
                                              QStringLiteral("EQUIP_REL_VST_FT"), photosPage->photoList()),
                     m_context);
}

void TFExtintores::BtImportarDadosExcelClick()
{
    // The target is copied into rowBody, so every row of one import goes to the installation and
    // type held when the button was pressed.
    const equipment::EquipImportTarget target{m_context.connection, cIdInstalacaoSel, m_windowEquipType};
    importframe::ImportMember member;
    member.window = this;
    member.startText = QStringLiteral("Importar dados excel...");
    // Reading starts at sheet row 3.
    member.firstRow = 3;
    member.progress = LbObserv;   // keeps the number of the last row read
    member.rowBody = [target](const importframe::ImportSheet &sheet, int row) {
        equipment::importRow(target, sheet, row);
    };
    importframe::run(member, m_context);
}
