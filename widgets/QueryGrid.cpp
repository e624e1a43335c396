/*
 * Presents a db::Query as a read-only table model on one QTableView. Cells are read from the query
 * by row index, and the vertical header marks the query's current record. The view's selection and
 * the query's cursor are kept in step both ways, with m_following stopping the echo. A reload
 * resets the model and remeasures the columns, and a viewport resize refits them through the event
 * filter.
 */
#include "widgets/QueryGrid.h"

#include "db/Query.h"
#include "logic/ColumnWidths.h"
#include "widgets/ErrorReport.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <exception>

// A null value stays null, which data() shows as an empty cell.
QVariant dayText(const QVariant &moment)
{
    if (moment.isNull())
        return {};
    return moment.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QueryGrid::QueryGrid(QTableView *view, db::Query *query, std::vector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_view(view), m_query(query), m_columns(std::move(columns))
{
    m_view->setModel(this);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are fixed at the font height plus 6 pixels, and the indicator column is the font height
    // plus 4 pixels wide.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // Viewport resizes reach eventFilter, which refits the columns to the new width.
    m_view->viewport()->installEventFilter(this);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setFixedWidth(m_view->fontMetrics().height() + 4);
    // An error while moving the cursor after a click is reported against the view instead of
    // escaping the signal.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { errors::guard(m_view, [&] { rowChosen(current); }); });
}

void QueryGrid::reload()
{
    beginResetModel();
    // A closed query shows no rows; the count is taken once here, and data() checks rows against
    // the live query again.
    m_rows = m_query->isActive() ? m_query->recordCount() : 0;
    endResetModel();
    // Columns are first sized to their texts, and those widths are kept in m_needed as each
    // column's need before fitLastColumn changes any of them.
    m_view->resizeColumnsToContents();
    m_needed.clear();
    for (int column = 0; column < columnCount(); ++column)
        m_needed.push_back(m_view->columnWidth(column));
    fitLastColumn();
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    showCurrent();
}

bool QueryGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitLastColumn();
    return QAbstractTableModel::eventFilter(watched, event);
}

void QueryGrid::fitLastColumn()
{
    QHeaderView *header = m_view->horizontalHeader();
    // Nothing is done until a reload has measured every current column.
    if (m_needed.size() != size_t(header->count()))
        return;
    std::vector<int> shown, needed, least;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // A column in stretch mode means the owner manages the spare room, so no width is changed.
        if (header->sectionResizeMode(logical) == QHeaderView::Stretch)
            return;
        // Hidden columns take no part in the fit and keep their width.
        if (!header->isSectionHidden(logical)) {
            shown.push_back(logical);
            needed.push_back(m_needed[size_t(logical)]);
            least.push_back(header->sectionSizeHint(logical));
        }
    }
    const std::vector<int> widths = columnwidths::fit(needed, least, m_view->viewport()->width());
    for (size_t k = 0; k < shown.size(); ++k)
        header->resizeSection(shown[k], widths[k]);
}

void QueryGrid::reloadAround(const std::function<void()> &open)
{
    try {
        open();
    } catch (...) {
        reload();
        throw;
    }
    reload();
}

void QueryGrid::showCurrent()
{
    const int row = m_query->isActive() ? m_query->recNo() : -1;
    // Repaints the indicator column, since the marked record may have changed.
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    // While the selection is set to match the cursor, m_following keeps rowChosen from moving the
    // cursor back.
    m_following = true;
    if (row < 0) {
        // With no current record both the current index and the selection are cleared.
        m_view->selectionModel()->clearCurrentIndex();
        m_view->clearSelection();
    } else {
        m_view->selectRow(row);
        m_view->scrollTo(index(row, 0));
    }
    m_following = false;
}

void QueryGrid::move(void (db::Query::*step)())
{
    if (!m_query->isActive())
        return;
    (m_query->*step)();
    showCurrent();
}

void QueryGrid::rowChosen(const QModelIndex &current)
{
    if (m_following || !current.isValid() || !m_query->isActive())
        return;
    // The cursor moves only when the chosen row differs and still exists in the query, which may
    // hold fewer rows than the model since the last reload.
    if (current.row() != m_query->recNo() && current.row() < m_query->recordCount()) {
        m_query->moveTo(current.row());
        // Repaints the indicator at the newly chosen record.
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

int QueryGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Called while the view paints, where nothing may throw: a list that closed
// (a refresh that failed) or shrank before the view was reloaded shows nothing.
QVariant QueryGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const GridColumn &column = m_columns[size_t(index.column())];
    // Alignment is answered even for rows the query no longer holds.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    // Only text and tooltips are read from the query; other roles, a closed query and rows past
    // its current count give nothing.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !m_query->isActive()
        || index.row() >= m_query->recordCount())
        return {};
    try {
        const QVariant value = m_query->value(index.row(), column.field);
        const QVariant shown = column.format ? column.format(value) : value;
        if (role == Qt::ToolTipRole)
            return cutInView(index.column(), shown.toString()) ? shown : QVariant();
        // A null value shows as an empty string rather than as no data.
        return shown.isNull() ? QVariant(QString()) : shown;
    } catch (const std::exception &) {
        return {};
    }
}

bool QueryGrid::cutInView(int column, const QString &text) const
{
    // The room the view's delegate leaves a cell's text, as the style sets it.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    return m_view->fontMetrics().horizontalAdvance(text) > m_view->columnWidth(column) - margin;
}

QVariant QueryGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns[size_t(section)].caption;
    // The indicator column marks the current record.
    return m_query->isActive() && section == m_query->recNo() ? QStringLiteral("\u25B6") : QString();
}
