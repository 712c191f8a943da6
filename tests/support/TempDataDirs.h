#pragma once

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// Points XDG_DATA_HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME, and the documents folder, into a fresh
// temporary folder for as long as it lives, so the store, downloads, models, caches, QSettings and saved
// files of a test never touch the user's files.
class TempDataDirs
{
public:
    TempDataDirs();
    ~TempDataDirs();
    TempDataDirs(const TempDataDirs &) = delete;
    TempDataDirs &operator=(const TempDataDirs &) = delete;

    QString root() const { return m_dir.path(); }
    QString dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
    QString cacheHome() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString configHome() const { return m_dir.filePath(QStringLiteral("config")); }
    QString documents() const { return m_dir.filePath(QStringLiteral("documents")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
};

// QTEST_MAIN with temporary XDG folders in place before the application object exists.
#define TUVO_TEST_MAIN(TestObject) TUVO_TEST_MAIN_PREPARED(TestObject, (void)0)

// The same, with `prepare` run first, while the program has no thread but its own.
#define TUVO_TEST_MAIN_PREPARED(TestObject, prepare)                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepare;                                                                                                       \
        TempDataDirs dataDirs;                                                                                         \
        QGuiApplication app(argc, argv);                                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
