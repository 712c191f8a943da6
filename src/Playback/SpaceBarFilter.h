#pragma once

#include <QObject>
#include <QPointer>

class AudioPlayerStore;

// Application-wide event filter: the space bar plays or pauses the player, unless a text field or text
// area has the focus (the space is typed there) or Control, Alt or Meta is held.
class SpaceBarFilter final : public QObject
{
    Q_OBJECT
public:
    explicit SpaceBarFilter(AudioPlayerStore *player, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isEditingText();

    QPointer<AudioPlayerStore> m_player;
    bool m_swallowedPress = false;
};
