#pragma once

// The list-window kit: what every list window does around its list query,
// configured instead of written. The window names its grid and controls and
// says how its list is rebuilt; the kit binds the grid to the list, moves
// through it with the navigation buttons, rebuilds it from the refresh buttons,
// the choosers, the clear button inside each filter edit and every keystroke
// in a live search, keeps the edits' history, and reopens it with the wait
// window shown and the after-scroll reaction detached. Every handler it wires
// runs under the program's error report. The window's handlers ask it for the
// current record (telling the user when there is none) and save an editor's
// record through it.
//
// A picker holding `db::Query MSEquip` and `ListWindowKit *m_list`, whose
// choice() reads its filters into an equipment::EquipPickerChoice:
//
//   m_list = new ListWindowKit(this, MSEquip,
//                              {.grid = DBGridEst,
//                               .columns = {{QStringLiteral("IdRegEq"), QStringLiteral("id. eq.")},
//                                           {QStringLiteral("CodEquip"), QStringLiteral("código")}},
//                               .navigation = {BtPrimeiroRegEquip, BtAnteriorEquip, BtSeguinteEquip, BtUltimoEquip},
//                               .refreshButtons = {BtRefrescarEquip},
//                               .filters = {EdFiltIdRegEq, EdFiltCodEquip}},
//                              [this] { RefrescarEquip(); });
//
//   void TFEscolhaEquip::RefrescarEquip()
//   {
//       m_list->rebuild([this] { sqllines::reopen(MSEquip, equipment::equipPickerSql(choice())); });
//   }
//
//   void TFEscolhaEquip::BtSeleccionarClick()
//   {
//       if (!m_list->requireCurrent(QStringLiteral("Não tem registos selecionados...")))
//           return;
//       cIdEquipEsc = qint32(MSEquip.asInt(QStringLiteral("IdRegEq")));
//       done(modal::Yes);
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
    // A search edit: every change of its text rebuilds the list (the clear
    // button inside only empties it); its history keeps what was searched
    // when the user leaves the edit, not every keystroke.
    QLineEdit *liveSearch = nullptr;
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

    // True when the list stands on a record; otherwise tells the user
    // `emptyMessage` ("Não tem registos para alterar...") and returns false.
    bool requireCurrent(const QString &emptyMessage);

    // The save of a window's editor into the list: a new record when `id` is 0
    // (`newOnly` sets what only a new record carries: its installation, its
    // type...), else the current record; `fill` sets the edited fields. The
    // record is posted, then the list read again standing on it (reopenOn).
    void saveRecord(const QString &keyField, qint64 id, const std::function<void()> &fill,
                    const std::function<void()> &newOnly = {});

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
