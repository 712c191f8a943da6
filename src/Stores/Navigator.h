#pragma once

#include "Stores/AppView.h"

#include <QList>
#include <QObject>

// The page shown, the back stack and the routing of the sidebar's search text to the browse page.
// Main thread only.
class Navigator final : public QObject
{
    Q_OBJECT

public:
    static constexpr int stackLimit = 12;

    explicit Navigator(QObject *parent = nullptr);

    AppView view() const { return m_view; }
    QString search() const { return m_search; }
    // Newest last.
    QList<AppView> stack() const { return m_stack; }

    // From content: the page left goes on the back stack (the oldest beyond the limit drop off).
    void navigate(const AppView &to);
    // From the sidebar: the back stack is emptied, also when `to` is already shown.
    void goTo(const AppView &to);
    // The newest page of the back stack, or Listen Now when it is empty.
    void back();
    // Stores the text as typed; a non-blank text opens the browse page and asks it to search (kept as
    // the pending search, and posted one turn later), emptying the field returns to the page that typing
    // left.
    void updateSearch(const QString &text);
    // Keeps `query` for the browse page and tells it (runiTunesSearch). An empty query does nothing.
    void requestDirectorySearch(const QString &query);
    // The kept query, once: taking it clears it.
    QString takePendingSearch();

Q_SIGNALS:
    void viewChanged();
    void searchChanged();

private:
    void setView(const AppView &view);

    AppView m_view = AppView::listenNow();
    QString m_search;
    QList<AppView> m_stack;
    AppView m_preSearchView = AppView::listenNow();
    bool m_enteredBrowseForSearch = false;
    QString m_pendingSearch;
};
