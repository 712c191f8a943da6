#pragma once

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <memory>

class LocalSite;

// The small library that the screenshots and the accessibility walk show: four subscribed shows with
// episodes, transcripts, highlights and concepts in the store of the current XDG folders, and the outside
// world on a loopback site (their feeds and covers, the podcast directory, the providers, the model hub
// and the update manifest). `pages()` is the tour of the window, page by page, in the order it is shown.
class PageLibrary
{
public:
    // What a page needs before it shows what it is there for: a QML expression that gives true, run in
    // the window's content or, with `item` set, on any object of that name (a page's inner parts are
    // reached by their object names).
    struct Condition
    {
        QString expression;
        const char *item = nullptr;
    };
    // A step of the tour: a QML expression run in the window's content, then the name of the page it
    // shows once it has settled (empty: a step that only prepares the next), a QML condition to wait
    // for before the expression runs (empty: none), and what must hold once it ran, beside the window at
    // rest (WindowAtRest), before the page counts as shown; the window's size while it is shown, when
    // that is not the normal one; and whether the site offers an update from this step on.
    struct Page
    {
        QString expression;
        QString name;
        QString ready = {};
        QList<Condition> shown = {};
        QSize window = {};
        bool offersUpdate = false;
    };

    PageLibrary();
    ~PageLibrary();
    PageLibrary(const PageLibrary &) = delete;
    PageLibrary &operator=(const PageLibrary &) = delete;

    // Points the outside hosts at the loopback site, writes the covers and the spoken audio and seeds the
    // store, with `appLanguage` as the interface language when it is given. False, with the reason on
    // standard error, when the store cannot be written.
    bool seed(const QString &appLanguage = {});
    // A transcription in the background, for the task pill; call once the program has started.
    void addBackgroundTask() const;
    // Makes the site as `page` needs it, before its expression runs.
    void prepare(const Page &page);
    QList<Page> pages() const;

    QUrl site() const;
    // Ids and titles of the seeded shows (0 to 3) and their episodes (0 is the newest).
    QString showId(int show) const;
    QString episodeId(int show, int episode) const;
    QString showTitle(int show) const;
    QString episodeTitle(int show, int episode) const;

private:
    std::unique_ptr<LocalSite> m_site;
};
