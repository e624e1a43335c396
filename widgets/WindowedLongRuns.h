#pragma once

// The program's long runs with their progress window: the one instance the
// main window holds and hands to every window in its context.

#include "logic/LongRuns.h"

#include <memory>

class TFJanelaCancelarProcesso;

class WindowedLongRuns : public LongRuns {
public:
    WindowedLongRuns();
    ~WindowedLongRuns() override;

    // A new progress window, shown; it clears the cancel flag.
    void openProgress() override;
    void showProgress(const QString &text) override;
    // Frees the progress window; nothing happens without one.
    void closeProgress() override;

    // The progress window while an export shows one, else none.
    TFJanelaCancelarProcesso *progressWindow() const { return m_window.get(); }

private:
    std::unique_ptr<TFJanelaCancelarProcesso> m_window;
};
