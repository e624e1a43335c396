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
//   photosPage = new TPaginaFotos(m_context, {QStringLiteral("FotosVst"), &MSEquip,
//                                                      QStringLiteral("IdRegEq")}, PagFotos);
//   LayoutFotos->addWidget(photosPage);
//
//   - Page switch to the photos page (inside PaginaChanging): the switch is
//     refused when enter() answers false.
//   - Photo report: the page owns BtRelatorioFotosObras but not the report;
//     connect its clicked() to the window's handler, which hands photoList()
//     to onerecord::photoReportMember.

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_PaginaFotos.h"
#include "widgets/OneRecordReport.h"

#include <QWidget>

class ListWindowKit;

class TPaginaFotos : public QWidget, public Ui::PaginaFotos {
    Q_OBJECT
public:
    // Whose photographs the page shows.
    struct Owners {
        QString tabela;               // "FotosVst" or "FotosObr"
        db::Query *owner = nullptr;   // the owners' list; its current record owns the photos
        QString ownerIdField;         // its key field; its DataUltVist stamps the last inspection
    };

    TPaginaFotos(const WindowContext &context, const Owners &owners, QWidget *parent = nullptr);
    ~TPaginaFotos() override;

    // Rebuilds and opens the list for the current owner and shows its first photo.
    void RefrescarFotos();
    // The switch to this page: false (the page stays closed) while the owners'
    // list stands on no record, else RefrescarFotos() and true.
    bool enter();
    // Shows the current photo when it is one (more than 4 bytes of JPEG), else hides the picture.
    void MostrarFoto();

    // The photo list as last opened, for the photo report: FotoCtrl shows each
    // photograph placed, and the list is left at its end.
    onerecord::PhotoList photoList();

    db::Query MSFotosVst;   // the photo list

public slots:
    void FotoCtrlDblClick();

private:
    WindowContext m_context;
    Owners m_owners;
    ListWindowKit *m_list = nullptr;   // binds DBGridHist and the photo buttons to MSFotosVst
};
