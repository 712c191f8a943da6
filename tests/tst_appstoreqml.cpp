/*
 * Checks that QML can reach the store, its toast model and the enums of the C++ types by the names
 * the views use. A small QML document is compiled from a string, its bindings copy store values
 * into properties, and the C++ side reads those properties back. Calls go the other way through
 * functions in the document, after which both the store and the bindings are checked.
 */
#include "AppStoreFixture.h"
#include "ListModels/ShowsModel.h"
#include "Stores/AppStore.h"
#include "Stores/TaskItem.h"
#include "Stores/TranscribeJob.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// What the views read of the store, read the way QML reads it.
class TestAppStoreQml : public QObject
{
    Q_OBJECT

private slots:
    void viewsReadTheStore()
    {
        AppStoreFixture f(false);
        // Makes the fixture's store the one that QML sees as AppStore, so it has to be set before
        // the component is created.
        AppStore::setShared(f.store.get());
        AppSettings settings;
        settings.userName = QStringLiteral("Ada");
        // Must come before saveSettings(), since a store that is not attached ignores the save.
        f.store->attach(f.context.get());
        f.store->saveSettings(settings);
        f.store->toast(QStringLiteral("Hello"));

        // Declared after the fixture, so the engine and the objects made with it are destroyed
        // before the store they are bound to.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // Instantiator builds plain objects from a model, so the toast rows can be read without a
        // window or visual items.
        component.setData("import QtQml\n"
                          "import QtQml.Models\n"
                          "import Tuvo\n"
                          "QtObject {\n"
                          "  property Instantiator toasts: Instantiator {\n"
                          "    model: AppStore.toastModel\n"
                          "    delegate: QtObject { required property string message }\n"
                          "  }\n"
                          "  property string name: AppStore.settings.userName\n"
                          "  property string toast: toasts.count > 0 ? toasts.objectAt(0).message : \"\"\n"
                          "  property int kind: AppStore.view.kind\n"
                          "  property string text: AppStore.view.text\n"
                          "  property bool browseIsOne: AppView.Browse === 1\n"
                          "  function open() { AppStore.navigate(AppView.Show, \"show_1\") }\n"
                          "  function sidebar() { AppStore.goTo(2) }\n"
                          "}\n",
            QUrl());
        // create() returns null when the document does not compile, for example when a name cannot
        // be imported. errorString() then gives the reason.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("name").toString(), QStringLiteral("Ada"));
        QCOMPARE(object->property("toast").toString(), QStringLiteral("Hello"));
        QCOMPARE(object->property("kind").toInt(), int(AppView::ListenNow));
        QVERIFY(object->property("browseIsOne").toBool());

        QMetaObject::invokeMethod(object.get(), "open");
        QCOMPARE(f.store->view(), AppView::show(QStringLiteral("show_1")));
        // The property follows the store without being read again by hand, which shows that the
        // view's change signal reaches the binding.
        QCOMPARE(object->property("kind").toInt(), int(AppView::Show));
        QCOMPARE(object->property("text").toString(), QStringLiteral("show_1"));
        // Passes the bare number 2 for library and expects the page pushed by open() to be cleared
        // from the stack.
        QMetaObject::invokeMethod(object.get(), "sidebar");
        QCOMPARE(f.store->view(), AppView::library());
        QVERIFY(f.store->navStack().isEmpty());
        // The fixture's store ends with this function, so the shared pointer is reset before that.
        AppStore::setShared(nullptr);
    }

    void enumsAreReadByName_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("value");
        QTest::newRow("stage") << "TranscribeJob.DownloadingModel" << int(TranscribeJob::Stage::DownloadingModel);
        QTest::newRow("last stage") << "TranscribeJob.Finalizing" << int(TranscribeJob::Stage::Finalizing);
        QTest::newRow("task status") << "TaskItem.Succeeded" << int(TaskItem::Status::Succeeded);
        QTest::newRow("task kind") << "TaskItem.Download" << int(TaskItem::Kind::Download);
        QTest::newRow("show order") << "ShowsModel.LatestEpisode" << int(ShowsModel::LatestEpisode);
    }

    // The expression is pasted into a tiny document as a property's value. A name that QML does
    // not know leaves the int at 0, which fails the comparison when the expected value is not 0.
    void enumsAreReadByName()
    {
        QFETCH(QString, expression);
        QFETCH(int, value);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml\nimport Tuvo\nQtObject { property int value: " + expression + " }\n").toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("value").toInt(), value);
    }
};

TUVO_TEST_MAIN(TestAppStoreQml)
#include "tst_appstoreqml.moc"
