/*
 * Puts a tab control's page change under a veto. The guard is parented to the tab widget and
 * remembers the page last accepted; on each change it asks the handler, and a refusal or an
 * unfinished handler puts the old page back with signals blocked.
 */
#include "widgets/PageChange.h"

#include "widgets/ErrorReport.h"

#include <QSignalBlocker>
#include <QTabWidget>

PageChangeGuard::PageChangeGuard(QTabWidget *pages, QWidget *window, Changing changing)
    : QObject(pages), m_pages(pages), m_window(window), m_changing(std::move(changing)), m_shown(pages->currentIndex())
{
    connect(pages, &QTabWidget::currentChanged, this, &PageChangeGuard::changed);
}

// The tab control has already switched when it tells; a refusal switches back
// without telling again.
void PageChangeGuard::changed(int ToPage)
{
    // m_shown, not the tab's current index, is the page being left.
    const int FromPage = m_shown;
    bool AllowChange = true;
    bool done = false;
    errors::guard(m_window, [&] {
        m_changing(FromPage, ToPage, AllowChange);
        done = true;
    });
    // done is false here only when the handler did not return normally inside errors::guard; that
    // case keeps the old page, like a refusal.
    if (done && AllowChange) {
        m_shown = ToPage;
        return;
    }
    // Blocking signals stops the switch back from calling changed again and re-running the
    // handler.
    const QSignalBlocker block(m_pages);
    m_pages->setCurrentIndex(FromPage);
}
