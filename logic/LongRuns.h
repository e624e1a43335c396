#pragma once

// The program's long runs. A workbook export and a workbook import process
// pending messages while they run, so the button that started one could start
// another: one export and one import go at a time in the whole program. The
// export's progress window is opened, fed and closed through here, and its
// cancel button sets the flag the long loops poll. The main window holds the
// one LongRuns of the program and hands it to every window in its context.
//
//   if (runs.running(LongRuns::Kind::Export))
//       return;   // refused
//   const RunningFlag going = runs.start(LongRuns::Kind::Export);

#include "logic/RunningFlag.h"

#include <array>
#include <cstddef>

class QString;

class LongRuns {
public:
    enum class Kind { Export, Import };

    LongRuns() = default;
    virtual ~LongRuns() = default;
    LongRuns(const LongRuns &) = delete;
    LongRuns &operator=(const LongRuns &) = delete;

    bool running(Kind kind) const { return m_running[index(kind)]; }
    // Marks a run of `kind` as going for the life of the returned flag.
    [[nodiscard]] RunningFlag start(Kind kind) { return RunningFlag(m_running[index(kind)]); }

    // Cleared when a progress window opens, set by its cancel button.
    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

    // The progress window of the export that runs: opened at its start, given
    // the text of each record, closed however the run ends.
    virtual void openProgress() = 0;
    virtual void showProgress(const QString &text) = 0;
    virtual void closeProgress() = 0;

private:
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    std::array<bool, 2> m_running{};
    bool m_cancelled = false;
};
