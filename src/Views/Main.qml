import QtQuick
import QtQuick.Window

Window {
    width: 1440
    height: 920
    minimumWidth: 1080
    minimumHeight: 760
    visible: true
    title: "Tuvo"
}
