#pragma once

// The photos page: the photographs that the field client stored for the
// current owner (an equipment in FotosVst, a work in FotosObr), by default
// only those of its last inspection, all of them when CBVisTdsFotos is
// ticked; the current one in FotoCtrl, and on a double click in the photo
// viewer, which exports it to a JPEG file. The program only reads photos here.
//
// Hosting it (equipment window shown; the works window gives "FotosObr",
// &MSQObras and "IdRegObr"):
//
//   TPaginaFotos::Contexto ctx;
//   ctx.MSLigacaoBD = FMain->MSLigacaoBD;
//   ctx.tabela = "FotosVst";
//   ctx.dono = &MSEquip;             // the owners' list; its current record owns the photos
//   ctx.campoIdDono = "IdRegEq";     // the owner's key; its DataUltVist stamps the last inspection
//   PaginaFotosConteudo = new TPaginaFotos(ctx, <photos page widget>);
//   <photos page layout>->addWidget(PaginaFotosConteudo);
//
//   - Page switch to the photos page with a non-empty owners' list, inside the
//     handler's errors::guard: RefrescarFotos().
//   - Photo report: the page owns BtRelatorioFotosObras but not the report;
//     connect its clicked() to the window's handler, which walks MSFotosVst.

#include "db/Query.h"
#include "ui_PaginaFotos.h"

#include <QWidget>

class QueryGrid;
namespace db {
class Connection;
}

class TPaginaFotos : public QWidget, public Ui::PaginaFotos {
    Q_OBJECT
public:
    struct Contexto {
        db::Connection *MSLigacaoBD = nullptr;
        QString tabela;              // "FotosVst" or "FotosObr"
        db::Query *dono = nullptr;   // the owners' list
        QString campoIdDono;         // its key field
    };

    explicit TPaginaFotos(const Contexto &contexto, QWidget *parent = nullptr);
    ~TPaginaFotos() override;

    // Rebuilds and opens the list for the current owner and shows its first photo.
    void RefrescarFotos();
    // Shows the current photo when it is one (more than 4 bytes of JPEG), else hides the picture.
    void MostrarFoto();

    db::Query MSFotosVst;   // the photo list

public slots:
    void FotoCtrlDblClick();
    void BtPrimeiroReFotoClick();
    void BtAnteriorFotoClick();
    void BtSeguinteFotoClick();
    void BtUltimoFotoClick();
    void BtRefrescarFotoClick();
    void CBVisTdsFotosClick();

private:
    void ligarControlos();
    void MSFotosVstAfterScroll();

    Contexto c;
    QueryGrid *grelha = nullptr;   // binds DBGridHist to MSFotosVst
};
