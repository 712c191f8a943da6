.pragma library

// Zoom fills the screen, or gives the window back its earlier size.
function toggleZoom(window, maximized) {
    if (!window)
        return;
    if (window.visibility === maximized)
        window.showNormal();
    else
        window.showMaximized();
}
