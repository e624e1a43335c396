#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

class QTableView;
namespace db {
class Query;
}

// One column of a data-bound grid.
struct GridColumn {
    GridColumn(QString fieldName, QString columnCaption, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
               std::function<QVariant(const QVariant &)> shownAs = {})
        : field(std::move(fieldName)), caption(std::move(columnCaption)), alignment(align), format(std::move(shownAs))
    {}

    QString field;   // a field of the query's rows
    QString caption;
    Qt::Alignment alignment;
    // What the cell shows of the field's value; the value itself when empty.
    // A column computed from a field (days until an expiry) is a format too,
    // so every row shows its own value.
    std::function<QVariant(const QVariant &)> format;
};

// Format of a moment shown as its day, "dd.mm.yyyy".
QVariant dayText(const QVariant &moment);

// Binds a table view to a query: the view shows the query's rows and follows
// its cursor, and choosing a row in the view moves the cursor there, so the
// navigation buttons and the grid always agree on the current record. Columns
// fit their texts; the last one also takes the room left (unless the owner
// gives that room to a column of its own, in stretch mode). Columns that need
// more room than the view has are narrowed rather than shown past its edge: a
// text cut there gives itself whole as the cell's tooltip. A reload shows the
// list from its left edge.
class QueryGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    QueryGrid(QTableView *view, db::Query *query, std::vector<GridColumn> columns, QObject *parent = nullptr);

    // After the query (re)opened or closed: shows its rows and its current record.
    void reload();
    // Runs `open` (a rebuild of the query) and reloads the grid however it
    // ends, so that a failed rebuild leaves no rows of the closed query shown.
    void reloadAround(const std::function<void()> &open);
    // After the cursor moved: selects its current record in the view.
    void showCurrent();
    // A navigation button: moves the cursor (nothing while the query is closed)
    // and shows the new current record.
    void move(void (db::Query::*step)());

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rowChosen(const QModelIndex &current);
    // The last column takes the room the others leave; when the columns need
    // more than the view's width, the widest are narrowed to fit it (see
    // columnwidths::fit).
    void fitLastColumn();
    // Whether `text` is cut in a cell of `column` as the view shows it.
    bool cutInView(int column, const QString &text) const;

    QTableView *m_view;
    db::Query *m_query;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_needed;   // each column's width for its texts, as last read
    int m_rows = 0;
    bool m_following = false;   // the view is being moved to the cursor
};
