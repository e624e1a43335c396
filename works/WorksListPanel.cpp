/*
 * Supplies the works grid's column set, widens the name column, and fills the remarks box from a
 * works query's current row; worksListKit in the header calls the first two when it binds a form.
 */
#include "works/WorksListPanel.h"

#include "db/Query.h"

#include <QHeaderView>
#include <QTableView>

namespace works {

std::vector<GridColumn> worksGridColumns()
{
    const auto centre = Qt::AlignCenter;
    // The four last columns are centred, and the three date columns are shown through dayText.
    return {{QStringLiteral("IdRegObr"), QStringLiteral("id.")},
            {QStringLiteral("NomeObr"), QStringLiteral("Obra")},
            {QStringLiteral("Piso"), QStringLiteral("piso"), centre},
            {QStringLiteral("DataUltVist"), QStringLiteral("vistoriada em"), centre, dayText},
            {QStringLiteral("DataInicio"), QStringLiteral("inicio obra"), centre, dayText},
            {QStringLiteral("DataFim"), QStringLiteral("fim obra"), centre, dayText}};
}

void stretchNames(QTableView *DBGridObr)
{
    // Last-section stretch is turned off so the spare width goes to column 1, the Obra name, and
    // not also to the last date column.
    DBGridObr->horizontalHeader()->setStretchLastSection(false);
    DBGridObr->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void showRemarks(const db::Query &list, QPlainTextEdit *EdObs)
{
    // Cleared first, so an empty list leaves the box empty instead of keeping the previous work's
    // remarks.
    EdObs->clear();
    if (list.hasCurrentRow())
        EdObs->setPlainText(list.asString(QStringLiteral("ObsObr")));
}

}   // namespace works
