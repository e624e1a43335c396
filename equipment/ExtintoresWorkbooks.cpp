// The equipment window's workbooks: its two listings, the inspection sheet of
// the current equipment and, in service mode, the equipment import.

#include "equipment/Extintores.h"

#include "app/ErrorReport.h"
#include "app/ExportFrame.h"
#include "app/Main.h"
#include "db/Connection.h"
#include "equipment/EquipImport.h"
#include "equipment/EquipWorkbooks.h"
#include "equipment/PaginaProcValidade.h"

void TFExtintores::ligarLivros()
{
    using errors::guarded;
    connect(BtExpPrinterPntLidos, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtExpPrinterPntLidosClick));
    connect(PaginaProcValidadeConteudo->BtListarProcValid, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtListarProcValidClick));
    connect(BtImprimirQuestoes, &QPushButton::clicked, this, guarded(this, &TFExtintores::BtImprimirQuestoesClick));
    connect(BtImportarDadosExcel, &QPushButton::clicked, this,
            guarded(this, &TFExtintores::BtImportarDadosExcelClick));
}

void TFExtintores::BtExpPrinterPntLidosClick()
{
    listing::QueryListing list;
    list.list = &MSEquip;
    list.keyField = QStringLiteral("IdRegEq");
    list.columns = equipment::equipListingColumns(cTipoEquipJanela);
    list.quietWalk = true;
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
    list.columns = equipment::validityListingColumns();
    exportframe::run(listing::member(
        this, QStringLiteral("ListagemValidade.xls"),
        equipment::validityListingPrefix(pagina.CBProVal->currentIndex(), LbEquipamento->text()),
        exportframe::Moment::Compact,
        LbInstalacao->text() + QStringLiteral(" - PROCESSOS/VALIDADE - ") + pagina.CBProVal->currentText(), list));
}

void TFExtintores::BtImprimirQuestoesClick()
{
    exportframe::ExportMember member;
    member.window = this;
    member.templateFile = QStringLiteral("EquipVistoria.xls");
    member.moment = exportframe::Moment::Compact;
    member.sourceIsEmpty = [this] { return listing::isEmpty(MSEquip); };
    onerecord::Layout layout;
    if (!listing::isEmpty(MSEquip)) {
        member.namePrefix = QStringLiteral("EQUIP_VST_") + MSEquip.asString(QStringLiteral("IdRegEq")) + QLatin1Char('_');
        layout = equipment::sheetLayout(MSEquip, LbInstalacao->text(), QDate::currentDate());
    }
    exportframe::run(onerecord::sheetMember(member, layout, SGQuestoes->sheet()));
}

void TFExtintores::BtImportarDadosExcelClick()
{
    importframe::run(equipment::equipImportMember(this, LbObserv,
                                                  {FMain->MSLigacaoBD, cIdInstalacaoSel, cTipoEquipJanela}));
}
