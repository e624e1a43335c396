/*
 * Shows the waiting window for the object's lifetime; repaint() paints it at once, before blocking
 * work starts.
 */
#include "widgets/WaitWindow.h"

#include "widgets/JanelaAguProcess.h"

#include <QWidget>

WaitWindow::WaitWindow(QWidget *window)
    : m_window(std::make_unique<TFJanelaAguProcess>(window ? window->window() : nullptr))
{
    m_window->show();
    m_window->repaint();
}

WaitWindow::~WaitWindow()
{
    m_window->hide();
}
