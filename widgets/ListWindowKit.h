#pragma once

// The list-window kit: what every list window does around its list query,
// configured instead of written. The window names its grid and controls and
// says how its list is rebuilt; the kit binds the grid to the list, moves
// through it with the navigation buttons, rebuilds it from the refresh buttons,
// the choosers and the clear button inside each filter edit, keeps the edits'
// history, and reopens it with the wait window shown and the after-scroll
// reaction detached. Every handler it wires runs under the program's error report.
//
//   lista = new ListWindowKit(this, MSQObras,
//                             {.grid = DBGridObr,
//                              .columns = {{"IdRegObr", "id."}, {"NomeObr", "Obra"}, ...},
//                              .navigation = {BtPrimeiroRegObr, BtAnteriorObr, BtSeguinteObr, BtUltimoObr},
//                              .refreshButtons = {BtRefrescarObr, BtFiltroRefrescObr},
//                              .refreshChoosers = {CBDtVistoriado, CBOrdenacao, CBAscDesc},
//                              .filters = {EdFiltIdRegObr, EdFiltNomeObr, EdFiltPiso},
//                              .filterHistory = true},
//                             [this] { RefrescarObras(); });
//   lista->setAfterScroll([this] { MostrarRespostas(); mostrarObs(); });
//
//   void TFObras::RefrescarObras()
//   {
//       lista->rebuild([this] {
//           SGQuestoes->clearAnswers();
//           sqllines::reopen(MSQObras, works::worksListSql(escolhaActual()));
//       });
//   }

#include "widgets/QueryGrid.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;
namespace db {
class Query;
}

struct ListControls {
    QTableView *grid = nullptr;
    std::vector<GridColumn> columns{};
    // First, prior, next and last record of the list (any of them may be missing).
    std::array<QAbstractButton *, 4> navigation{};
    std::vector<QAbstractButton *> refreshButtons{};   // a click rebuilds the list
    std::vector<QComboBox *> refreshChoosers{};        // a change of item rebuilds the list
    // Filter edits: the clear button inside empties the edit and rebuilds the
    // list; typing rebuilds nothing.
    std::vector<QLineEdit *> filters{};
    bool filterHistory = false;   // the edits offer the texts they held at earlier rebuilds
    bool waitWindow = true;       // the wait window shows around every rebuild
};

class ListWindowKit : public QObject {
    Q_OBJECT
public:
    // `refresh` is the window's own rebuild (RefrescarEquip, RefrescarObras...),
    // run by the refresh triggers and after a clear button.
    ListWindowKit(QWidget *window, db::Query &list, ListControls controls, std::function<void()> refresh);

    QueryGrid *grid() const { return m_grid; }

    // The window's reaction to every move in the list (its after-scroll
    // handler), after the grid has followed the move.
    void setAfterScroll(std::function<void()> reaction);

    // The window's refresh: the wait window, the filter texts kept in their
    // history, then reopen(open).
    void rebuild(const std::function<void()> &open);
    // Runs `open` (the list's reopening, or its refresh after a save) with the
    // after-scroll reaction detached, so it runs once, for the record current
    // afterwards. The grid shows the list afterwards also when `open` throws
    // (the error then goes on to the handler's guard).
    void reopen(const std::function<void()> &open);

    // After a save: the list's last statement again (filters not read anew),
    // standing on the record whose `keyField` is `id` when `id` is not 0 (an
    // insertion stands where the re-read leaves it).
    void reopenOn(const QString &keyField, qint64 id);

private:
    void moved();

    QWidget *m_window;
    db::Query &m_list;
    QueryGrid *m_grid;
    std::vector<QLineEdit *> m_filters;
    bool m_filterHistory;
    bool m_waitWindow;
    std::function<void()> m_reaction;
};

// A save through a list window: `write` posts or deletes the list's record,
// then `reread` reads the list again. A record another station removed
// meanwhile (db::RecordGone) leaves the list as well, before the refusal goes
// on to the handler's guard.
void saveThenReread(const std::function<void()> &write, const std::function<void()> &reread);

// Replaces the items of a chooser and selects `current` without running its
// change handlers (a state chooser filled at creation rebuilds nothing).
void fillChooser(QComboBox *chooser, const QStringList &items, int current = 0);
