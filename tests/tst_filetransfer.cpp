#include "LoopbackServer.h"
#include "Platform/FileTransfer.h"
#include "TempDataDirs.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Outcome
{
    bool done = false;
    WebReply reply;
    QList<QPair<qint64, qint64>> progress;
};

FileTransfer *transfer(const QUrl &url, const QString &destination, Outcome &out, TransferOptions options = {})
{
    return FileTransfer::start(
        WebRequest(url), destination,
        [&out](qint64 written, qint64 expected) {
            out.progress.append({ written, expected });
        },
        [&out](const WebReply &reply) {
            out.done = true;
            out.reply = reply;
        },
        options);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A model file of 200,000 bytes whose every position can be told apart, served with the hub's headers;
// a Range request gets the rest with 206 unless `ranges` is off.
struct ModelFile
{
    QByteArray bytes;
    int requests = 0;
    qint64 cutFirstAt = -1; // the first answer breaks off after this many bytes
    bool ranges = true;

    ModelFile()
    {
        for (int i = 0; i < 200'000; ++i)
            bytes.append(char('a' + (i * 7 + i / 26) % 26));
    }

    ScriptedReply answer(const RecordedRequest &request)
    {
        ScriptedReply reply = ScriptedReply::text(bytes, "application/octet-stream");
        reply.headers.append({ QByteArray("X-Linked-Etag"), QByteArray("\"0123abcd\"") });
        // The first answer ends early, the way a connection that breaks does.
        if (requests++ == 0 && cutFirstAt >= 0) {
            reply.body = bytes.left(cutFirstAt);
            reply.announcedLength = bytes.size();
            return reply;
        }
        static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-$"));
        const QRegularExpressionMatch match = range.match(QString::fromLatin1(request.header("range")));
        if (ranges && match.hasMatch()) {
            const qint64 from = match.captured(1).toLongLong();
            reply.status = 206;
            reply.body = bytes.mid(from);
            reply.headers.append({ QByteArray("Content-Range"),
                "bytes " + QByteArray::number(from) + '-' + QByteArray::number(bytes.size() - 1) + '/'
                    + QByteArray::number(bytes.size()) });
        }
        return reply;
    }
};

} // namespace

class TestFileTransfer : public QObject
{
    Q_OBJECT

private slots:
    void aCutDownloadResumesWhereItStopped_data()
    {
        QTest::addColumn<bool>("ranges");
        QTest::newRow("the server sends the rest") << true;
        QTest::newRow("the server sends the whole file again") << false;
    }
    void aCutDownloadResumesWhereItStopped()
    {
        QFETCH(bool, ranges);
        QTemporaryDir folder;
        const QString destination = folder.filePath(QStringLiteral("models/ggml-tiny.bin"));
        LoopbackServer server;
        ModelFile model;
        model.cutFirstAt = 80'000;
        model.ranges = ranges;
        server.route(
            QStringLiteral("/resolve/ggml-tiny.bin"), [&](const RecordedRequest &r) { return model.answer(r); });
        TransferOptions resumable;
        resumable.resumable = true;

        Outcome cut;
        transfer(server.url(QStringLiteral("/resolve/ggml-tiny.bin")), destination, cut, resumable);
        QTRY_VERIFY(cut.done);
        QVERIFY(cut.reply.failure);
        QCOMPARE(cut.reply.failure->kind(), WebFailure::Kind::ConnectionLost);
        QVERIFY(!QFile::exists(destination));
        const qint64 kept = QFileInfo(WholeFile::resumablePartialPath(destination)).size();
        QCOMPARE(kept, 80'000);

        Outcome rest;
        transfer(server.url(QStringLiteral("/resolve/ggml-tiny.bin")), destination, rest, resumable);
        QTRY_VERIFY(rest.done);
        QVERIFY2(!rest.reply.failure, qPrintable(rest.reply.failure ? rest.reply.failure->description() : QString()));
        QCOMPARE(server.requests().at(1).header("range"), "bytes=" + QByteArray::number(kept) + '-');
        QCOMPARE(rest.reply.status, ranges ? 206 : 200);
        QCOMPARE(rest.reply.header("x-linked-etag"), QByteArray("\"0123abcd\""));
        QVERIFY(readAll(destination) == model.bytes);
        QVERIFY(!QFile::exists(WholeFile::resumablePartialPath(destination)));
        QCOMPARE(rest.progress.last(), (QPair<qint64, qint64>(200'000, 200'000)));
        if (ranges)
            QCOMPARE(rest.progress.first().second, 200'000);
    }

    void aTransferThatIsNotResumableLeavesNothingWhenCut()
    {
        QTemporaryDir folder;
        const QString destination = folder.filePath(QStringLiteral("a.bin"));
        LoopbackServer server;
        ModelFile model;
        model.cutFirstAt = 80'000;
        server.route(QStringLiteral("/a.bin"), [&](const RecordedRequest &r) { return model.answer(r); });
        Outcome out;
        transfer(server.url(QStringLiteral("/a.bin")), destination, out);
        QTRY_VERIFY(out.done);
        QVERIFY(out.reply.failure);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aBodyShortOfItsAnnouncedLengthNeverCounts()
    {
        QTemporaryDir folder;
        const QString destination = folder.filePath(QStringLiteral("a.bin"));
        LoopbackServer server;
        ScriptedReply shortBody = ScriptedReply::text(QByteArray(50'000, 'x'), "application/octet-stream");
        shortBody.announcedLength = 60'000;
        server.route(QStringLiteral("/a.bin"), shortBody);
        Outcome out;
        transfer(server.url(QStringLiteral("/a.bin")), destination, out);
        QTRY_VERIFY(out.done);
        QVERIFY(out.reply.failure);
        QCOMPARE(out.reply.failure->kind(), WebFailure::Kind::ConnectionLost);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aStartOfTheWrongKindIsRefusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("page") << QByteArray("<!doctype html><p>moved</p>").repeated(1000) << false;
        QTest::newRow("shorter than the check, right kind") << QByteArray("OK!") << true;
        QTest::newRow("right kind") << QByteArray("OK!").leftJustified(100'000, '.') << true;
    }
    void aStartOfTheWrongKindIsRefusedBeforeAnythingIsWritten()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString destination = folder.filePath(QStringLiteral("a.bin"));
        LoopbackServer server;
        server.route(QStringLiteral("/a.bin"), ScriptedReply::text(body, "text/html"));
        TransferOptions options;
        options.acceptsStart = [](QByteArrayView start) { return start.startsWith("OK!"); };
        Outcome out;
        transfer(server.url(QStringLiteral("/a.bin")), destination, out, options);
        QTRY_VERIFY(out.done);
        QCOMPARE(!out.reply.failure, accepted);
        if (accepted) {
            QVERIFY(readAll(destination) == body);
        } else {
            QCOMPARE(out.reply.failure->kind(), WebFailure::Kind::WrongContent);
            QVERIFY(out.progress.isEmpty());
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
};

TUVO_TEST_MAIN(TestFileTransfer)
#include "tst_filetransfer.moc"
