#pragma once

// The page change of a window's page control, as a window with pages handles
// it: its PaginaChanging runs before the page is shown and may refuse it
// (AllowChange false), silently; an error it raises also keeps the page that
// was shown and reaches the program's report.
//
//   new PageChangeGuard(Pagina, this, [this](int FromPage, int ToPage, bool &AllowChange) {
//       PaginaChanging(FromPage, ToPage, AllowChange);
//   });

#include <QObject>
#include <functional>

class QTabWidget;
class QWidget;

class PageChangeGuard : public QObject {
    Q_OBJECT
public:
    using Changing = std::function<void(int FromPage, int ToPage, bool &AllowChange)>;

    PageChangeGuard(QTabWidget *pages, QWidget *window, Changing changing);

private:
    void changed(int ToPage);

    QTabWidget *m_pages;
    QWidget *m_window;
    Changing m_changing;
    int m_shown;
};
