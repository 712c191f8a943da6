#pragma once

// Has the scene graph merge the geometry of content that moves (a list's rows as it scrolls) with that of
// the window, instead of giving each such subtree batches of its own. A subtree with its own batches keeps
// its geometry in its own coordinates, and far down a long list those pass the million points beyond
// which the renderer merges nothing: from there on the list's rows are drawn node by node, and the first
// frame past that line also makes the pipelines for drawing so. In the window's coordinates the rows lie
// where they show. The price, the moving rows' vertices placed by the processor in each frame, is small
// beside the frame's drawing. Call it before the first window is shown, and before other threads start:
// it sets the environment. A value already set there is kept, so a second call changes nothing.
void mergeMovingContentWithWindow();
