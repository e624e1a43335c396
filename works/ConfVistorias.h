#pragma once

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_ConfVistorias.h"
#include "works/logic/InspectionFormsSql.h"
#include "works/logic/RouteEquipSql.h"
#include "works/logic/RoutesSql.h"

#include <QWidget>
#include <vector>

class ListWindowKit;
class TFInsAltRot;
class TFInsAltVist;

// The configuration window "VISTORIAS" (menu code 1). Page 0 sets up what the
// field client inspects in the installation chosen when the window opened: its
// inspection forms, the routes of the current form and the equipment of the
// current route, with the list of equipment that can be put on a route; in
// service mode its header imports route equipment from a workbook. Page 1
// holds the works.
//
// The three lists form a chain: each rebuild empties the lists below it,
// reopens its own list with its after-scroll reaction detached and then
// rebuilds the next list once, so one rebuild of the forms rebuilds the routes
// once and the route equipment once, however many rows the lists pass.
class TConfObrasPage;

class TFConfVistorias : public QWidget, public Ui::ConfVistorias {
    Q_OBJECT
public:
    enum Page { PageRounds = 0, PageWorks = 1 };

    explicit TFConfVistorias(const WindowContext &context, QWidget *owner = nullptr);
    ~TFConfVistorias() override;

    void RefrescarVistorias();
    void RefrescarRoteiros();
    void RefrescarEquipRoteiro();
    void RefrescarEquipDisponivel();
    void RefrescarObras();
    TConfObrasPage *worksPage = nullptr;   // page 1: the works
    // Write the editor's values into a new record (id 0) or the current one.
    void GravarVistoria(const TFInsAltVist &editor);
    void GravarRoteiro(const TFInsAltRot &editor);

    // What each list is built from right now.
    works::FormsChoice formsChoice() const;
    works::RoutesChoice routesChoice() const;
    works::AvailableChoice availableChoice() const;

    // The current form and route, 0 when their list is empty.
    qint64 currentForm() const;
    qint64 currentRoute() const;

    qint32 cIdInstalacaoSel = 0;
    std::vector<qint32> cTpEquipEsc;       // the type of each item of CBTipoEquip
    std::vector<qint32> cTpEquipFiltEqv;   // the type of item k + 1 of CBTipoEquipFiltrEqv
    qint32 cIdRegActualVst = 0;
    qint32 cIdRegActualRot = 0;

    db::Query MSVst;        // forms
    db::Query MSQRot;       // routes of the current form
    db::Query MSEquipRot;   // equipment of the current route
    db::Query MSEquip;      // equipment that can be put on the route
    db::Query MSQAux;       // one-off reads

public slots:
    void BtInserirVistClick();
    void BtAlterarVistClick();
    void BtRemoverVistClick();
    void BtInserirRotClick();
    void BtAlterarRotClick();
    void BtRemoverRotClick();
    // Route equipment (ConfVistoriasEquipRot.cpp).
    void CBGestaoEqVistClick();
    void BtInserirEqRotClick();
    void BtApagarEqRotClick();
    void BtAlterarPosEqVistClick();
    void BtImportarEquipRotClick();

private:
    void createLists();
    void createRouteEquipLists();
    void connectHandlers();
    void connectRouteEquipHandlers();
    void loadEquipTypes();
    void clearRouteEquipment();
    // Run before a page is shown.
    void PaginaChanging(int FromPage, int ToPage, bool &AllowChange);

    WindowContext m_context;
    ListWindowKit *m_forms = nullptr;
    ListWindowKit *m_routes = nullptr;
    ListWindowKit *m_routeEquipment = nullptr;
    ListWindowKit *m_availableEquipment = nullptr;
};
