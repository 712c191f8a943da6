/*
 * Checks how AppStore turns the concept names listed on episodes into Concept rows, how it picks a
 * cluster for a name, and how it saves highlights. The storage tests build their own
 * AppStoreFixture, change episodes, save the context and then call rebuildConcepts(). Rows are
 * looked up by name again after a rebuild instead of keeping earlier pointers, since a rebuild can
 * replace or drop them.
 */
#include "AppStoreFixture.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Gives a row only if exactly one has the name; none or several give null. The limit of -1 lets
// duplicates show up, where a limit of 1 would hide them.
Concept *concept_(ModelContext *ctx, const QString &name)
{
    const QList<Concept *> rows = ctx->fetch<Concept>({ QStringLiteral("name = ?"), { name }, {}, -1 });
    return rows.size() == 1 ? rows.first() : nullptr;
}

} // namespace

class TestConcepts : public QObject
{
    Q_OBJECT

private slots:
    // Clusters are found by fragments anywhere in the name, regardless of case. The rows cover
    // matches inside longer words, names that fit two clusters and names that fit none.
    void inferCluster_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cluster");
        QTest::newRow("sleep") << "Sleep"
                               << "Body";
        // "Category" contains "ego", which is enough for a match; "Credit" contains "edit" in the
        // same way.
        QTest::newRow("ego inside a word") << "Category theory"
                                           << "Mind";
        QTest::newRow("edit inside a word") << "Credit cards"
                                            << "Editorial";
        // Both words have a cluster of their own, so this row fixes which one is tried first.
        QTest::newRow("body wins over editorial") << "Sleep and writing"
                                                  << "Body";
        QTest::newRow("nothing matches") << "Flow state"
                                         << "Other";
        QTest::newRow("empty") << ""
                               << "Other";
        QTest::newRow("craft") << "Field RECORDING"
                               << "Craft";
        QTest::newRow("two-word fragment") << "Voice memo habits"
                                           << "Craft";
        QTest::newRow("non-ASCII lower-casing") << "NEUROPLASTICITÄT"
                                                << "Body";
    }

    void inferCluster()
    {
        QFETCH(QString, name);
        QFETCH(QString, cluster);
        QCOMPARE(AppStore::inferCluster(name), cluster);
    }

    void rebuildCountsMentions()
    {
        AppStoreFixture f;
        Show *show = f.addShow(QStringLiteral("show_c"));
        Episode *a = f.addEpisode(show, QStringLiteral("A"));
        Episode *b = f.addEpisode(show, QStringLiteral("B"));
        // Gets a publication date of its own, because it has no transcription date and its first
        // sighting is checked below.
        Episode *c = f.addEpisode(show, QStringLiteral("C"), 600, QStringLiteral("https://a.example/c.mp3"),
            QDateTime(QDate(2025, 1, 2), QTime(3, 0), Qt::UTC));
        // A repeat within one episode counts as another mention: two from A and one from B give a
        // count of 3, while A's id is stored once.
        a->setAiConcepts({ QStringLiteral("Sleep"), QStringLiteral("Sleep") });
        a->setTranscribedAt(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        // Names that differ in case are separate concepts, which makes three rows in all: "Sleep",
        // "sleep" and "Flow".
        b->setAiConcepts({ QStringLiteral("Sleep"), QStringLiteral("sleep") });
        c->setAiConcepts({ QStringLiteral("Flow") });
        f.context->save();

        f.store->rebuildConcepts();
        QCOMPARE(f.context->count<Concept>(), 3);
        Concept *sleep = concept_(f.context.get(), QStringLiteral("Sleep"));
        QCOMPARE(sleep->count(), 3);
        QCOMPARE(sleep->episodeIDs(), (QStringList { "A", "B" }));
        QCOMPARE(sleep->cluster(), QStringLiteral("Body"));
        QCOMPARE(sleep->firstSeen(), a->transcribedAt());
        QCOMPARE(concept_(f.context.get(), QStringLiteral("sleep"))->cluster(), QStringLiteral("Body"));
        // Without a transcription date the publication date is the first sighting.
        QCOMPARE(concept_(f.context.get(), QStringLiteral("Flow"))->firstSeen(), c->pubDate());
        // A rebuild reports nothing to the user.
        QVERIFY(f.store->toasts().isEmpty());
    }

    // Definitions live only on Concept rows, so a rebuild has to carry them over to the row of the
    // same name. The test rebuilds with the same names, then with a changed case, then with none.
    void rebuildCarriesDefinitionsByExactName()
    {
        AppStoreFixture f;
        Show *show = f.addShow(QStringLiteral("show_c"));
        Episode *a = f.addEpisode(show, QStringLiteral("A"));
        a->setAiConcepts({ QStringLiteral("Flow"), QStringLiteral("Attention") });
        f.context->save();
        f.store->rebuildConcepts();
        // A fixed date, so the check shows that a rebuild keeps the old stamp instead of setting a
        // new one.
        const QDateTime definedAt(QDate(2026, 2, 2), QTime(2, 2), Qt::UTC);
        concept_(f.context.get(), QStringLiteral("Flow"))->setAiDefinition(QStringLiteral("Absorbed work."));
        concept_(f.context.get(), QStringLiteral("Flow"))->setAiDefinedAt(definedAt);
        concept_(f.context.get(), QStringLiteral("Attention"))->setAiDefinition(QStringLiteral("Focus."));
        f.context->save();

        f.store->rebuildConcepts();
        QCOMPARE(concept_(f.context.get(), QStringLiteral("Flow"))->aiDefinition(), QStringLiteral("Absorbed work."));
        QCOMPARE(concept_(f.context.get(), QStringLiteral("Flow"))->aiDefinedAt(), definedAt);

        // Listed only as "flow" now: the definition goes with the old name; "Attention" is gone entirely.
        a->setAiConcepts({ QStringLiteral("flow") });
        f.context->save();
        f.store->rebuildConcepts();
        QCOMPARE(f.context->count<Concept>(), 1);
        // Null rather than empty, so the concept counts as not yet defined.
        QVERIFY(concept_(f.context.get(), QStringLiteral("flow"))->aiDefinition().isNull());

        // Nothing analysed: the library is empty; and it stays so across a fresh open of the file.
        a->setAiConcepts({});
        f.context->save();
        f.store->rebuildConcepts();
        // Reads the count from the file again, which shows that the removal was saved and not just
        // made in memory.
        f.reopen();
        QCOMPARE(f.context->count<Concept>(), 0);
    }

    // The first spelling uses the single character U+00E9, the second an "e" followed by the
    // combining accent U+0301. They look alike but differ as plain strings, so names must be
    // normalised before they are counted.
    void canonicallyEquivalentNamesAreOne()
    {
        AppStoreFixture f;
        Show *show = f.addShow(QStringLiteral("show_c"));
        f.addEpisode(show, QStringLiteral("A"))->setAiConcepts({ QStringLiteral("Caf\u00e9") });
        f.addEpisode(show, QStringLiteral("B"))->setAiConcepts({ QStringLiteral("Cafe\u0301") });
        f.context->save();
        f.store->rebuildConcepts();
        QCOMPARE(f.context->count<Concept>(), 1);
        QCOMPARE(f.context->fetch<Concept>().first()->count(), 2);
    }

    void saveHighlight()
    {
        // With false the store starts without a context, so the first save has nowhere to go and
        // must do nothing, without a toast.
        AppStoreFixture f(false);
        Show *show = f.addShow(QStringLiteral("show_h"));
        Episode *e = f.addEpisode(show, QStringLiteral("E"));
        f.store->saveHighlight(e, 12.5, QStringLiteral("a line"));
        QCOMPARE(f.context->count<Highlight>(), 0); // nothing before attach
        QVERIFY(f.store->toasts().isEmpty());

        f.store->attach(f.context.get());
        f.store->saveHighlight(e, 12.5, QStringLiteral("a line"));
        // Same episode, time and quote as the call before: highlights are not merged, and both
        // rows stay with different ids.
        f.store->saveHighlight(e, 12.5, QStringLiteral("a line"), QStringLiteral("note"));
        const QList<Highlight *> saved = e->highlights();
        QCOMPARE(saved.size(), 2);
        QVERIFY(saved[0]->id() != saved[1]->id());
        // The id is "hl_" followed by a UUID in upper-case hex, without braces.
        static const QRegularExpression idForm(
            QStringLiteral("^hl_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY(idForm.match(saved[0]->id()).hasMatch());
        // The two highlights differ only in id and note, so these checks hold whichever comes
        // first.
        QCOMPARE(saved[0]->at(), 12.5);
        QCOMPARE(saved[0]->quote(), QStringLiteral("a line"));
        QCOMPARE(saved[0]->createdAt(), f.clock.now());
        QCOMPARE(f.store->toasts().last().message, QStringLiteral("Highlight saved"));
    }
};

TUVO_TEST_MAIN(TestConcepts)
#include "tst_concepts.moc"
