import QtQuick
import Tuvo

// A small busy mark that turns while it is shown.
Icon {
    id: spinner
    name: "\ue863" // the icon font's "autorenew"
    color: Tokens.inkSecondary

    RotationAnimation on rotation {
        running: spinner.visible
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
