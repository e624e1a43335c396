#pragma once
// What a sheet must look like after the engine's operations, worked out from
// what the readers saw before them: an independent account of inserting and
// deleting rows (cells, merges, row heights, page breaks and drawing anchors
// move; copies carry the model rows' cells, merges, heights, breaks and
// pictures), so that a round trip is judged against intent, not against the
// engine's own reading. Rows and columns count from 0, as the readers count.
#include "tests/support/XlsReaders.h"

#include <QSet>

struct ExpectedSheet {
    xlsreaders::Sheet sheet;
    // Drawings that straddled an insertion or deletion point: whether their
    // bottom edge stretches depends on their anchoring, so only their top is checked.
    QSet<int> looseShapes;
    // Cells whose format the engine chooses (new cells): only their value is checked.
    QSet<QPair<int, int>> freeFormat;

    explicit ExpectedSheet(xlsreaders::Sheet before) : sheet(std::move(before)) {}

    void insertCopies(int first, int last, int dest, int count);
    void deleteRows(int first, int count);
    // A written value keeps the cell's format; a cell that did not exist gets a free one.
    void write(int row, int col, const QString &type, const QJsonValue &value);
    xlsreaders::Cell *cell(int row, int col);
    void setRowHeight(int row, int twips);

    // One line per way `actual` differs from this expectation.
    QStringList differences(const xlsreaders::Sheet &actual, bool compareShapes) const;
};
