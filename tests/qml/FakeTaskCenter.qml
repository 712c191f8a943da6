import QtQuick

// Stands in for TaskCenter: `current` is the task the pill shows; cancelling removes it.
QtObject {
    property var current: null
    property var cancelled: []

    function cancel(id) {
        cancelled = cancelled.concat([id]);
        if (current && current.id === id)
            current = null;
    }
}
