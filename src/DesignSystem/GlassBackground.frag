#version 440
// A glass panel in one pass: its shadow, the window's backdrop where the panel lies, the veil, the
// tint and the outline, all cut to the rounded shape with smooth edges. The layers are composed exactly as
// the scene graph would blend them drawn one over the other, the item's opacity applied to each.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The drawn area in the panel's own coordinates: x, y, width, height. It reaches past the panel where
    // the shadow does.
    vec4 area;
    // The panel's size and corner radius.
    vec2 panelSize;
    float radius;
    // The drawn area in the backdrop's texture coordinates: x, y, width, height.
    vec4 place;
    // Premultiplied colours.
    vec4 veil;
    vec4 tint;
    vec4 outline;
    vec4 shadowColor;
    // The shadow's glow rectangle (x, y, width, height), whose alpha rises over `shadowRamp` from each
    // edge inwards and is squared, as a rectangular glow without spread.
    vec4 shadowRect;
    float shadowRamp;
};
layout(binding = 1) uniform sampler2D backdrop;

// The signed distance from p to the outline of a rounded rectangle at the origin: negative inside.
float roundedBox(vec2 p, vec2 size, float r)
{
    vec2 halfSize = size * 0.5;
    vec2 q = abs(p - halfSize) - (halfSize - r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

vec4 over(vec4 top, vec4 below)
{
    return top + below * (1.0 - top.a);
}

void main()
{
    vec2 p = area.xy + qt_TexCoord0 * area.zw;
    // One device pixel in the panel's units: the width of the edges' ramp.
    float pixel = max(fwidth(p.x), 1e-4);
    float d = roundedBox(p, panelSize, radius);
    float fill = clamp(0.5 - d / pixel, 0.0, 1.0);
    // The outline is one unit wide, inside the shape.
    float ring = fill - clamp(0.5 - (d + 1.0) / pixel, 0.0, 1.0);

    vec2 toEdge = shadowRect.zw * 0.5 - abs(p - shadowRect.xy - shadowRect.zw * 0.5);
    float glow = smoothstep(0.0, shadowRamp, toEdge.x) * smoothstep(0.0, shadowRamp, toEdge.y);

    vec4 color = shadowColor * (glow * glow * qt_Opacity);
    if (fill > 0.0) {
        // No derivatives in a branch: the backdrop has a single level anyway.
        vec4 base = textureLod(backdrop, place.xy + qt_TexCoord0 * place.zw, 0.0);
        color = over(base * (fill * qt_Opacity), color);
        color = over(veil * (fill * qt_Opacity), color);
        color = over(tint * (fill * qt_Opacity), color);
        color = over(outline * (ring * qt_Opacity), color);
    }
    fragColor = color;
}
