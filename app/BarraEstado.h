#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

// The main window's status bar and its nine panels: 0 the connection state
// ("OffLine", "LOK", "Erro Lig"), 1 "Quelvorn", 2 the date, 3 the time,
// 4 empty, 5 Num Lock, 6 Caps Lock, 7 empty (400 pixels), 8 "Orvalk".
// It keeps the date and time current itself.
class TBarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit TBarraEstado(QWidget *parent = nullptr);

    QLabel *panel(int index) const { return m_panels.at(static_cast<size_t>(index)); }

private:
    void updateClock();

    std::array<QLabel *, 9> m_panels{};
};
