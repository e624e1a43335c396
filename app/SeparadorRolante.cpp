#include "app/SeparadorRolante.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

TSeparadorRolante::TSeparadorRolante(QWidget *window)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);   // the window fills the tab, down to its minimum size
    setWidget(window);
    setWindowTitle(window->windowTitle());
    setWindowIcon(window->windowIcon());
    connect(window, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

void TSeparadorRolante::closeEvent(QCloseEvent *event)
{
    if (widget() && !widget()->close()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TSeparadorRolante::resizeEvent(QResizeEvent *event)
{
    // Qt leaves empty scroll bars on a tab that was first laid out smaller;
    // a direction the window fits in has none.
    if (widget()) {
        const QSize missing = widget()->minimumSizeHint() - maximumViewportSize();
        setHorizontalScrollBarPolicy(missing.width() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(missing.height() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    QScrollArea::resizeEvent(event);
}

QWidget *windowOfTab(const QMdiSubWindow *tab)
{
    const auto *scrollArea = qobject_cast<const QScrollArea *>(tab->widget());
    return scrollArea ? scrollArea->widget() : tab->widget();
}
