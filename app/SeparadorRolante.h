#pragma once

#include <QScrollArea>

class QMdiSubWindow;

// What a tab of the main window holds: the child window inside a scroll area,
// so that every control of a window larger than the tab can still be reached.
// The tab takes the window's title; closing the tab closes the window first
// (its own close handling runs and may refuse).
class TSeparadorRolante : public QScrollArea {
public:
    explicit TSeparadorRolante(QWidget *window);
    QWidget *content() const { return widget(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The child window shown in `tab` (a tab of the main window).
QWidget *windowOfTab(const QMdiSubWindow *tab);
