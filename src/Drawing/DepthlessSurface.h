#pragma once

class QQuickWindow;

// Gives `window`, not yet shown, a surface without depth or stencil buffer, and draws its content back
// to front. Its content is flat and clipped by rectangles only, so it needs neither; without them the
// software rasteriser writes and tests no depth for every pixel and takes its fast path for plain quads
// (the backdrop, the panels' insides): a quarter of the processor time of each frame while a list
// scrolls.
void drawWithoutDepth(QQuickWindow *window);
