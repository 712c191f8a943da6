/*
 * Keeps the current page and the history behind it, and turns typed search text into page changes
 * and search requests. Page changes pass through setView(), which signals only a real change; the
 * callers look after the stack. A search query is both stored and announced, so a page that
 * appears too late for the signal can still take it.
 */
#include "Stores/Navigator.h"

#include "Platform/NotificationHub.h"

#include <utility>

Navigator::Navigator(QObject *parent) : QObject(parent)
{
}

void Navigator::setView(const AppView &view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void Navigator::navigate(const AppView &to)
{
    if (to == m_view)
        return;
    m_stack.append(m_view);
    // With 12 pages stacked, a thirteenth pushes out the oldest.
    while (m_stack.size() > stackLimit)
        m_stack.removeFirst();
    setView(to);
}

void Navigator::goTo(const AppView &to)
{
    m_stack.clear();
    setView(to);
}

void Navigator::back()
{
    setView(m_stack.isEmpty() ? AppView::listenNow() : m_stack.takeLast());
}

void Navigator::updateSearch(const QString &text)
{
    if (m_search != text) {
        m_search = text;
        Q_EMIT searchChanged();
    }
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        // Kept before the switch, so a browse page built by it finds the query when it appears.
        m_pendingSearch = trimmed;
        if (m_view != AppView::browse()) {
            // Remembered only when coming from another page; further typing on the browse page
            // must not overwrite it.
            m_preSearchView = m_view;
            m_enteredBrowseForSearch = true;
            setView(AppView::browse());
        }
        // Queued, so the browse page has come on screen and listens by the time it arrives.
        QMetaObject::invokeMethod(
            NotificationHub::instance(), [trimmed] { Q_EMIT NotificationHub::instance()->runiTunesSearch(trimmed); },
            Qt::QueuedConnection);
        return;
    }
    // Clearing the field leaves a browse page alone that the search did not open.
    if (m_view == AppView::browse() && m_enteredBrowseForSearch) {
        setView(m_preSearchView);
        m_enteredBrowseForSearch = false;
    }
}

void Navigator::requestDirectorySearch(const QString &query)
{
    if (query.isEmpty())
        return;
    // Stored before the signal, as a directly connected listener may take it at once.
    m_pendingSearch = query;
    Q_EMIT NotificationHub::instance()->runiTunesSearch(query);
}

QString Navigator::takePendingSearch()
{
    return std::exchange(m_pendingSearch, QString());
}
