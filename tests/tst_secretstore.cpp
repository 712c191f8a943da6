/*
 * Writes a secret, reads it back, removes it, and checks that it is gone and that a second removal
 * still succeeds. SecretStore answers through callbacks, so each step fills its own Answer and
 * waits for it before the next begins; the steps build on each other and must stay in this order.
 */
#include "Platform/SecretStore.h"
#include "TempDataDirs.h"

#include <QSignalSpy>
#include <QtTest>

// One round trip through the session's real Secret Service keyring (scripts/test provides a throwaway
// unlocked gnome-keyring on a private bus).
class TestSecretStore : public QObject
{
    Q_OBJECT

private:
    struct Answer
    {
        bool done = false;
        // Starts as Failed, so a callback that never sets it cannot look like success.
        SecretStore::Status status = SecretStore::Status::Failed;
        QString value;
    };

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a machine without a session bus reports
        // no failure.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a keyring: run through scripts/test");
    }

    void roundTrip()
    {
        SecretStore *store = SecretStore::system();
        const QString name = QStringLiteral("tst_secretstore_key");

        Answer wrote;
        // The umlauts show that text beyond ASCII comes back unchanged.
        store->write(name, QStringLiteral("sk-ünïcode-1"), this, [&](SecretStore::Status s) {
            wrote = { true, s, {} };
        });
        QTRY_VERIFY_WITH_TIMEOUT(wrote.done, 10000);
        QCOMPARE(wrote.status, SecretStore::Status::Ok);

        Answer read;
        store->read(name, this, [&](SecretStore::Status s, const QString &v) { read = { true, s, v }; });
        QTRY_VERIFY_WITH_TIMEOUT(read.done, 10000);
        QCOMPARE(read.status, SecretStore::Status::Ok);
        QCOMPARE(read.value, QStringLiteral("sk-ünïcode-1"));

        Answer removed;
        store->remove(name, this, [&](SecretStore::Status s) { removed = { true, s, {} }; });
        QTRY_VERIFY_WITH_TIMEOUT(removed.done, 10000);
        QCOMPARE(removed.status, SecretStore::Status::Ok);

        Answer gone;
        store->read(name, this, [&](SecretStore::Status s, const QString &v) { gone = { true, s, v }; });
        QTRY_VERIFY_WITH_TIMEOUT(gone.done, 10000);
        // NotFound is kept apart from Failed, so callers can tell a missing key from a broken
        // keyring.
        QCOMPARE(gone.status, SecretStore::Status::NotFound);

        // Deleting what is not there is not a failure.
        Answer again;
        store->remove(name, this, [&](SecretStore::Status s) { again = { true, s, {} }; });
        QTRY_VERIFY_WITH_TIMEOUT(again.done, 10000);
        QCOMPARE(again.status, SecretStore::Status::Ok);
    }
};

TUVO_TEST_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
