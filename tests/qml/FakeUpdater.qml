import QtQuick

// Stands in for UpdateChecker: counts the alert's calls; skipping clears the offer as the real one does.
QtObject {
    property var available: null
    property int downloads: 0
    property int skips: 0

    function openDownload() {
        downloads += 1;
    }
    function skipCurrent() {
        skips += 1;
        available = null;
    }
}
