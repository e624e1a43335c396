#include "widgets/WindowedLongRuns.h"

#include "widgets/JanelaCancelarProcesso.h"

WindowedLongRuns::WindowedLongRuns() = default;

WindowedLongRuns::~WindowedLongRuns() = default;

void WindowedLongRuns::openProgress()
{
    // Its own top-level window: it outlives the window that started the run.
    m_window = std::make_unique<TFJanelaCancelarProcesso>(*this);
    m_window->show();
}

void WindowedLongRuns::showProgress(const QString &text)
{
    if (m_window)
        m_window->showProgress(text);
}

void WindowedLongRuns::closeProgress()
{
    m_window.reset();
}
