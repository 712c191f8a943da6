import QtQuick
import Tuvo

// A built page as the root view meets one: the environment and the destination's argument.
Item {
    required property ViewEnvironment env
    property string query
    property string episodeId
}
