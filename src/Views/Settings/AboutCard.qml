pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// What Tuvo is built on and where the user's data goes, the update row and the running version.
SettingsCard {
    id: card
    required property UpdateChecker updater
    property color accent: Tokens.brandOrange

    // The libraries the program links, with the licence of the builds it runs on (Debian's).
    readonly property var libraries: [
        { name: "Qt", license: "LGPL-3.0", url: "https://code.qt.io/cgit/qt/qtbase.git" },
        { name: "SQLite", license: "Public domain", url: "https://sqlite.org/src" },
        { name: "Expat", license: "MIT", url: "https://github.com/libexpat/libexpat" },
        { name: "libmpv", license: "GPL-3.0+", url: "https://github.com/mpv-player/mpv" },
        { name: "FFmpeg", license: "GPL-2.0+", url: "https://git.ffmpeg.org/ffmpeg.git" },
        { name: "whisper.cpp", license: "MIT", url: "https://github.com/ggml-org/whisper.cpp" },
        { name: "QtKeychain", license: "BSD-2-Clause", url: "https://github.com/frankosterfeld/qtkeychain" },
        { name: "ICU", license: "Unicode-DFS-2016", url: "https://github.com/unicode-org/icu" }
    ]

    CardHeading {
        title: qsTr("About")
        help: qsTr("Tuvo is open infrastructure on the shoulders of open-source. These are the libraries that make it work.")
    }
    Row {
        Layout.bottomMargin: 22
        spacing: 14
        TextButtonStyle {
            leftPadding: 0
            text: qsTr("Privacy")
            symbol: "hand.raised"
            onClicked: LinkText.openWebLink(LinkText.websitePage("privacy.html"))
        }
        TextButtonStyle {
            text: qsTr("Terms")
            symbol: "doc.text"
            onClicked: LinkText.openWebLink(LinkText.websitePage("terms.html"))
        }
    }
    EyebrowText {
        Layout.bottomMargin: 10
        text: qsTr("Open-source libraries")
    }
    ColumnLayout {
        objectName: "libraryList"
        Layout.fillWidth: true
        Layout.bottomMargin: 18
        spacing: 10
        Repeater {
            model: card.libraries
            RowLayout {
                id: library
                required property var modelData
                Layout.fillWidth: true
                spacing: 10
                Text {
                    text: library.modelData.name
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(13.5)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    textFormat: Text.PlainText
                }
                Rectangle {
                    implicitWidth: licence.implicitWidth + 12
                    implicitHeight: licence.implicitHeight + 4
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.05)
                    Text {
                        id: licence
                        anchors.centerIn: parent
                        text: library.modelData.license
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10.5)
                        font.weight: Font.Medium
                        color: Tokens.inkSecondary
                        textFormat: Text.PlainText
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Clickable {
                    id: source
                    visible: LinkText.isWebLink(library.modelData.url)
                    text: qsTr("Source")
                    Accessible.name: library.modelData.name + " " + qsTr("Source")
                    implicitWidth: sourceLabel.implicitWidth
                    implicitHeight: sourceLabel.implicitHeight + 4
                    onClicked: LinkText.openWebLink(library.modelData.url)
                    contentItem: Row {
                        id: sourceLabel
                        spacing: 3
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.up.right"
                            size: 9
                            color: Tokens.inkTertiary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: source.text
                            font.family: Tokens.mono
                            font.pointSize: Tokens.pt(11)
                            font.weight: Font.Medium
                            color: source.down ? Tokens.brandOrange : Tokens.inkTertiary
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        text: qsTr("Audio transcription is performed locally via Orvane on this computer. AI summaries and Q&A use the provider configured above, calling that provider directly from this computer — no Tuvo server is involved.")
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 18
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12)
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    UpdateRow {
        Layout.topMargin: 8
        Layout.bottomMargin: 16
        updater: card.updater
        accent: card.accent
    }
    Row {
        spacing: 8
        Text {
            objectName: "versionText"
            text: "Tuvo v" + card.updater.runningVersion
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        Text {
            text: "·"
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        Text {
            text: "© 2026 Tuvo"
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }
}
