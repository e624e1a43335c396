#pragma once

// The works list as the works window and the works page of the configuration
// window both show it: the same grid, filters, choosers and navigation, under
// the same component names in both forms, bound to the list by the kit.

#include "widgets/ListWindowKit.h"
#include "works/logic/WorksListQuery.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace db {
class Query;
}

namespace works {

// DBGridObr's columns.
std::vector<GridColumn> worksGridColumns();

// Binds a form's works controls to `list`; `refresh` is the form's RefrescarObras.
// The name takes the room the short columns leave.
void stretchNames(QTableView *DBGridObr);

template<class Form>
ListWindowKit *worksListKit(QWidget *window, Form &form, db::Query &list, std::function<void()> refresh)
{
    auto *kit = new ListWindowKit(
        window, list,
        {.grid = form.DBGridObr,
         .columns = worksGridColumns(),
         .navigation = {form.BtPrimeiroRegObr, form.BtAnteriorObr, form.BtSeguinteObr, form.BtUltimoObr},
         .refreshButtons = {form.BtRefrescarObr, form.BtFiltroRefrescObr},
         .refreshChoosers = {form.CBDtVistoriado, form.CBOrdenacao, form.CBAscDesc},
         .filters = {form.EdFiltIdRegObr, form.EdFiltNomeObr, form.EdFiltPiso},
         .filterHistory = true},
        std::move(refresh));
    stretchNames(form.DBGridObr);   // once the grid has its columns
    return kit;
}

// What a form's works controls ask for right now; `state` is what its state chooser means.
template<class Form>
WorksListChoice worksChoice(const Form &form, qint32 installationId, WorksState state)
{
    WorksListChoice choice;
    choice.installationId = installationId;
    choice.state = state;
    choice.idFilter = form.EdFiltIdRegObr->text();
    choice.nameFilter = form.EdFiltNomeObr->text();
    choice.floorFilter = form.EdFiltPiso->text();
    choice.order = form.CBOrdenacao->currentIndex();
    choice.descending = form.CBAscDesc->currentIndex() == 1;
    choice.today = QDate::currentDate();
    return choice;
}

// EdObs shows the remarks of the current work (empty for an empty list).
void showRemarks(const db::Query &list, QPlainTextEdit *EdObs);

}   // namespace works
