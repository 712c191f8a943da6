import QtQuick
import Tuvo

// A provider key's field: masked unless revealed; revealing keeps the text and the caret.
SettingsTextField {
    property bool revealed: false

    echoMode: revealed ? TextInput.Normal : TextInput.Password
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
}
