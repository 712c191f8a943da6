#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AIClient;
class AppStore;
class Concept;
class MentioningEpisodesModel;
Q_MOC_INCLUDE("Screens/Knowledge/MentioningEpisodesModel.h")
Q_MOC_INCLUDE("Models/Concept.h")
Q_MOC_INCLUDE("Stores/AppStore.h")

// The concept drawer's rules: the episodes that mention the concept, and its AI definition. While the
// shown concept has no definition and the AI settings are complete, it asks for one by itself, once per
// concept shown (a request of the concept shown before is called off, silently). Regenerate asks again
// and runs to its end even after the drawer has gone. An answer is stored only on the concept of the
// name it was asked for, found again when it arrives (a rebuild of the library may have replaced or
// dropped it meanwhile), and only while that name is still the last one a definition was asked for; a
// failure is shown under the same rule. The state (defining, the error, the last name asked for) lives
// as long as the drawer.
class ConceptDefiner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Its settings decide and build the requests; answers are stored in its context.
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(Concept *concept READ shown WRITE setShown NOTIFY conceptChanged FINAL)
    // The mentioning episodes, newest first; they count under "Across" and the first six are sent.
    Q_PROPERTY(MentioningEpisodesModel *mentions READ mentions CONSTANT FINAL)
    // A key and a model are set for the chosen provider.
    Q_PROPERTY(bool configured READ configured NOTIFY configuredChanged FINAL)
    Q_PROPERTY(bool defining READ defining NOTIFY definingChanged FINAL)
    // The message of the last failed request for the name last asked for; empty for none.
    Q_PROPERTY(QString defineError READ defineError NOTIFY defineErrorChanged FINAL)

public:
    explicit ConceptDefiner(QObject *parent = nullptr);
    ~ConceptDefiner() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    Concept *shown() const { return m_concept; }
    void setShown(Concept *record);
    MentioningEpisodesModel *mentions() const { return m_mentions; }
    bool configured() const;
    bool defining() const { return m_defining; }
    QString defineError() const { return m_defineError; }

    // "Regenerate" and "Try again".
    Q_INVOKABLE void regenerate();

    struct Requests;

Q_SIGNALS:
    void storeChanged();
    void conceptChanged();
    void configuredChanged();
    void definingChanged();
    void defineErrorChanged();

private:
    // Asks unless the concept has a definition (an empty one counts as one).
    void defineIfMissing();
    void fetchDefinition(AIClient *client, bool automatic);
    void ended(quint64 serial);
    void setDefining(bool defining);
    void setDefineError(const QString &message);

    QPointer<AppStore> m_store;
    QPointer<Concept> m_concept;
    QString m_shownName;
    MentioningEpisodesModel *m_mentions;
    // Asks for the concept shown; called off when another one is shown or the drawer goes.
    AIClient *m_automatic;
    quint64 m_automaticSerial = 0;
    bool m_defining = false;
    QString m_defineError;
    // Shared with the requests, which may outlive the drawer.
    std::shared_ptr<Requests> m_requests;
};
