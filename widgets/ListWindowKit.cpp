/*
 * Wires a window's controls to its list query and to a grid the kit owns, and runs every handler
 * through the window's error report. The list's after-scroll hook calls moved(), which makes the
 * grid follow the current record and then runs the window's reaction. reopen detaches that hook
 * while the list is rebuilt and reattaches it whether or not the rebuild throws. Saves post
 * through the list, then read it again with reopenOn.
 */
#include "widgets/ListWindowKit.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "widgets/ClearButton.h"
#include "widgets/EntryHistory.h"
#include "widgets/ErrorReport.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WaitWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>

namespace {
using Step = void (db::Query::*)();
// Indexed like ListControls::navigation, so button k runs step k; both hold exactly four entries.
constexpr std::array<Step, 4> kSteps{&db::Query::first, &db::Query::prior, &db::Query::next, &db::Query::last};
}   // namespace

ListWindowKit::ListWindowKit(QWidget *window, db::Query &list, ListControls controls, std::function<void()> refresh)
    : QObject(window), m_window(window), m_list(list),
      m_grid(new QueryGrid(controls.grid, &list, std::move(controls.columns), this)), m_filters(controls.filters),
      m_filterHistory(controls.filterHistory), m_waitWindow(controls.waitWindow)
{
    // Captures refresh by value, so every handler keeps its own copy; its errors reach the
    // window's report.
    const auto guardedRefresh = [window, refresh] { errors::guard(window, refresh); };
    for (size_t k = 0; k < kSteps.size(); ++k)
        if (QAbstractButton *button = controls.navigation[k])
            connect(button, &QAbstractButton::clicked, this,
                    [this, step = kSteps[k]] { errors::guard(m_window, [&] { m_grid->move(step); }); });
    for (QAbstractButton *button : controls.refreshButtons)
        connect(button, &QAbstractButton::clicked, this, guardedRefresh);
    for (QComboBox *chooser : controls.refreshChoosers)
        connect(chooser, &QComboBox::currentIndexChanged, this, guardedRefresh);
    for (QLineEdit *filter : m_filters) {
        onClearButton(filter, guardedRefresh);
        if (m_filterHistory)
            entryhistory::attach(filter);
    }
    if (QLineEdit *search = controls.liveSearch) {
        // An empty action, so the clear button starts no rebuild of its own; the search rebuilds
        // only through textChanged.
        onClearButton(search, [] {});
        entryhistory::attach(search);
        connect(search, &QLineEdit::textChanged, this, guardedRefresh);
        connect(search, &QLineEdit::editingFinished, this, [search] { entryhistory::remember(search); });
    }
    m_list.setAfterScroll([this] { moved(); });
}

void ListWindowKit::setAfterScroll(std::function<void()> reaction)
{
    m_reaction = std::move(reaction);
}

// Moves come from the buttons, the grid itself and the windows' own code: the
// reaction reports its errors here.
void ListWindowKit::moved()
{
    errors::guard(m_window, [this] {
        m_grid->showCurrent();
        if (m_reaction)
            m_reaction();
    });
}

void ListWindowKit::rebuild(const std::function<void()> &open)
{
    // Held in a unique_ptr, so the wait window goes away when rebuild returns or throws.
    std::unique_ptr<WaitWindow> wait;
    if (m_waitWindow)
        wait = std::make_unique<WaitWindow>(m_window);
    if (m_filterHistory)
        for (QLineEdit *filter : m_filters)
            entryhistory::remember(filter);
    reopen(open);
}

void ListWindowKit::reopen(const std::function<void()> &open)
{
    // Detached so that moving through the reopened rows does not run the reaction on each move; it
    // runs once below instead.
    m_list.setAfterScroll({});
    try {
        open();
    } catch (...) {
        m_grid->reload();   // the grid must not show rows of a closed list
        // Restored before rethrowing, so a failed reopen still leaves later scrolls reacting,
        // although the reaction is not run this time.
        m_list.setAfterScroll([this] { moved(); });
        throw;
    }
    m_grid->reload();
    if (m_reaction)
        m_reaction();
    m_list.setAfterScroll([this] { moved(); });
}

void ListWindowKit::reopenOn(const QString &keyField, qint64 id)
{
    reopen([this, keyField, id] {
        m_list.refresh();
        // An id of 0 marks a new record, which stays wherever refresh leaves the list.
        if (id != 0)
            m_list.locate(keyField, id);
    });
}

void saveThenReread(const std::function<void()> &write, const std::function<void()> &reread)
{
    try {
        write();
    } catch (const db::RecordGone &) {
        reread();
        throw;
    }
    reread();
}

bool ListWindowKit::requireCurrent(const QString &emptyMessage)
{
    if (m_list.hasCurrentRow())
        return true;
    JanelaOK(m_window, emptyMessage);
    return false;
}

void ListWindowKit::saveRecord(const QString &keyField, qint64 id, const std::function<void()> &fill,
                               const std::function<void()> &newOnly)
{
    if (id == 0) {
        m_list.append();
        if (newOnly)
            newOnly();
    } else {
        m_list.edit();
    }
    fill();
    saveThenReread([this] { m_list.post(); }, [&] { reopenOn(keyField, id); });
}

void fillChooser(QComboBox *chooser, const QStringList &items, int current)
{
    // Signals stay blocked for the whole refill, so clear, addItems and setCurrentIndex emit no
    // currentIndexChanged and rebuild nothing.
    const QSignalBlocker silent(chooser);
    chooser->clear();
    chooser->addItems(items);
    chooser->setCurrentIndex(current);
}
