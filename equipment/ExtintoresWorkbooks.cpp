// The equipment window's workbooks: its two listings, the inspection sheet and
// the photo report of the current equipment and, in service mode, the equipment import.

#include "equipment/Extintores.h"

#include "app/ErrorReport.h"
#include "app/ExportFrame.h"
#include "app/Main.h"
#include "db/Connection.h"
#include "equipment/EquipImport.h"
#include "equipment/EquipWorkbooks.h"
#include "equipment/PaginaFotos.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/PhotoBox.h"

void TFExtintores::ligarLivros()
{
    using errors::guarded;
    connect(BtExpPrinterPntLidos, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtExpPrinterPntLidosClick));
    connect(PaginaProcValidadeConteudo->BtListarProcValid, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtListarProcValidClick));
    connect(BtImprimirQuestoes, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtImprimirQuestoesClick));
    connect(PaginaFotosConteudo->BtRelatorioFotosObras, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtRelatorioFotosObrasClick));
    connect(BtImportarDadosExcel, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtImportarDadosExcelClick));
}

void TFExtintores::BtExpPrinterPntLidosClick()
{
    listing::QueryListing list;
    list.list = &MSEquip;
    list.keyField = QStringLiteral("IdRegEq");
    list.columns = equipment::equipListingColumns(cTipoEquipJanela);
    exportframe::run(listing::member(this, equipment::equipListingTemplate(cTipoEquipJanela),
                                     equipment::equipListingPrefix(cTipoEquipJanela, LbEquipamento->text()),
                                     exportframe::Moment::Spaced, LbInstalacao->text(), list));
}

void TFExtintores::BtListarProcValidClick()
{
    TPaginaProcValidade &pagina = *PaginaProcValidadeConteudo;
    listing::QueryListing list;
    list.list = &pagina.MSQProcValid;
    list.keyField = QStringLiteral("IdRegEq");
    list.columns = equipment::validityListingColumns(QStringLiteral("AuxDVenc"), false);
    list.putBack = [&pagina] { pagina.mostrarRegistoActual(); };
    exportframe::run(listing::member(
        this, QStringLiteral("ListagemValidade.xls"),
        equipment::validityListingPrefix(pagina.CBProVal->currentIndex(), LbEquipamento->text()),
        exportframe::Moment::Compact,
        LbInstalacao->text() + QStringLiteral(" - PROCESSOS/VALIDADE - ") + pagina.CBProVal->currentText(), list));
}

// The frame's values of the sheet and the photo report, and the current equipment's cells.
static exportframe::ExportMember oneRecordFrame(TFExtintores &w, const QString &templateFile, const QString &prefix,
                                                onerecord::Layout &layout)
{
    exportframe::ExportMember member;
    member.window = &w;
    member.templateFile = templateFile;
    member.moment = exportframe::Moment::Compact;
    member.sourceIsEmpty = [&w] { return listing::isEmpty(w.MSEquip); };
    if (!listing::isEmpty(w.MSEquip)) {
        member.namePrefix = prefix + w.MSEquip.asString(QStringLiteral("IdRegEq")) + QLatin1Char('_');
        layout = equipment::sheetLayout(w.MSEquip, w.LbInstalacao->text(), QDate::currentDate());
    }
    return member;
}

void TFExtintores::BtImprimirQuestoesClick()
{
    onerecord::Layout layout;
    const exportframe::ExportMember frame =
        oneRecordFrame(*this, QStringLiteral("EquipVistoria.xls"), QStringLiteral("EQUIP_VST_"), layout);
    exportframe::run(onerecord::sheetMember(frame, layout, SGQuestoes->sheet()));
}

void TFExtintores::BtRelatorioFotosObrasClick()
{
    onerecord::Layout layout;
    const exportframe::ExportMember frame =
        oneRecordFrame(*this, QStringLiteral("EquipRelatFoto.xls"), QStringLiteral("EQUIP_REL_VST_FT"), layout);
    PhotoBox *FotoCtrl = PaginaFotosConteudo->FotoCtrl;
    exportframe::run(onerecord::photoReportMember(
        frame, layout, SGQuestoes->sheet(),
        onerecord::photosOf(PaginaFotosConteudo->MSFotosVst,
                            [FotoCtrl](const QImage &image) { FotoCtrl->setImage(image); })));
}

void TFExtintores::BtImportarDadosExcelClick()
{
    importframe::run(
        equipment::equipImportMember(this, LbObserv, {FMain->MSLigacaoBD, cIdInstalacaoSel, cTipoEquipJanela}));
}
