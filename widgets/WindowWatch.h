#pragma once

// Follows a window through a long operation that processes pending messages,
// during which the user may close it. The window counts as gone once it is
// deleted, or once it is closed for good: Qt takes the delete-on-close mark
// off a window whose close will delete it at the next turn of the event loop.

#include <QPointer>
#include <QWidget>

class WindowWatch {
public:
    explicit WindowWatch(QWidget *window)
        : m_watched(window != nullptr), m_deleteOnClose(window && window->testAttribute(Qt::WA_DeleteOnClose)),
          m_window(window)
    {}

    bool gone() const
    {
        return m_watched && (!m_window || (m_deleteOnClose && !m_window->testAttribute(Qt::WA_DeleteOnClose)));
    }
    // The window while it is there, else none (a parent for messages).
    QWidget *window() const { return gone() ? nullptr : m_window.data(); }

private:
    bool m_watched;
    bool m_deleteOnClose;
    QPointer<QWidget> m_window;
};
