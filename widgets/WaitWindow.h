#pragma once

#include <memory>

class QWidget;
class TFJanelaAguProcess;

// The waiting window around a list's reopening: shown and painted at once when
// made, hidden and freed when it goes out of scope, also when the reopening
// failed (the error then reaches the handler's guard without the window left up).
class WaitWindow {
public:
    // Centred on the top-level window of `window`.
    explicit WaitWindow(QWidget *window);
    ~WaitWindow();
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

private:
    std::unique_ptr<TFJanelaAguProcess> m_window;
};
