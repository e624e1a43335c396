/*
 * Shows the process-wait window for as long as this object lives and publishes it in the global
 * FJanelaAguProcess. repaint() draws it at once, before the work that follows blocks the event
 * loop.
 */
#include "equipment/WaitWindow.h"

#include "app/Globals.h"
#include "app/JanelaAguProcess.h"
#include "app/Main.h"

WaitWindow::WaitWindow() : m_window(std::make_unique<TFJanelaAguProcess>(FMain))
{
    FJanelaAguProcess = m_window.get();
    m_window->show();
    m_window->repaint();
}

WaitWindow::~WaitWindow()
{
    m_window->hide();
    FJanelaAguProcess = nullptr;
}
