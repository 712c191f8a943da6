#version 440
// A soft shadow under a rounded shape: the alpha rises over `ramp` pixels from each edge of the drawn
// rectangle inwards and is squared, which reads as a blurred rounded rectangle without drawing one.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The drawn rectangle's size and the width of its ramp, in pixels.
    vec2 size;
    float ramp;
    // Premultiplied.
    vec4 color;
};

void main()
{
    vec2 toEdge = size * 0.5 - abs(qt_TexCoord0 * size - size * 0.5);
    float alpha = smoothstep(0.0, ramp, toEdge.x) * smoothstep(0.0, ramp, toEdge.y);
    fragColor = color * (alpha * alpha * qt_Opacity);
}
