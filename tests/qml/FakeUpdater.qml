import QtQuick

// Stands in for UpdateChecker: counts the alert's calls; skipping clears the offer as the real one does.
QtObject {
    property bool hasUpdate: false
    property string version
    property string releaseNotes
    property int downloads: 0
    property int skips: 0

    function offer(v, notes) {
        version = v;
        releaseNotes = notes;
        hasUpdate = true;
    }
    function openDownload() {
        downloads += 1;
    }
    function skipCurrent() {
        skips += 1;
        hasUpdate = false;
        version = "";
        releaseNotes = "";
    }
}
