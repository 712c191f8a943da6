#version 440
// The bloom backdrop computed per pixel at full precision, then dithered to 8 bits per channel: its
// gradients are so faint that plain rounding shows them as flat bands with diagonal edges.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    vec4 paper;
    // Straight (not premultiplied) colours; the washes run from the top right to the bottom left.
    vec4 washFrom;
    vec4 washTo;
    // Each glow: centre and radii (x, y, outer, middle); levels (inner alpha, middle alpha, opacity);
    // colour.
    vec4 accentShape;
    vec4 accentLevels;
    vec4 accentColor;
    vec4 sandShape;
    vec4 sandLevels;
    vec4 sandColor;
};

vec3 over(vec3 below, vec3 color, float alpha)
{
    return mix(below, color, clamp(alpha, 0.0, 1.0));
}

// Full strength out to radius 40, then linear to the middle level at the middle radius and to clear at
// the outer one.
float glow(vec2 p, vec4 shape, vec4 levels)
{
    float r = distance(p, shape.xy);
    if (r >= shape.z)
        return 0.0;
    float inner = 40.0;
    float alpha = r <= inner ? levels.x
        : r <= shape.w       ? mix(levels.x, levels.y, (r - inner) / (shape.w - inner))
                             : mix(levels.y, 0.0, (r - shape.w) / (shape.z - shape.w));
    return alpha * levels.z;
}

// A hash of the pixel's position, evenly spread over [0, 1) and fixed per pixel, so a still backdrop does
// not shimmer. Built without sine, it holds up at single precision on every GPU.
float noise(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

void main()
{
    vec2 p = qt_TexCoord0 * size;
    vec2 diagonal = vec2(-size.x, size.y);
    float t = clamp(dot(p - vec2(size.x, 0.0), diagonal) / dot(diagonal, diagonal), 0.0, 1.0);
    vec3 color = paper.rgb;
    color = over(color, washFrom.rgb, washFrom.a * (1.0 - t));
    color = over(color, washTo.rgb, washTo.a * t);
    color = over(color, accentColor.rgb, glow(p, accentShape, accentLevels));
    color = over(color, sandColor.rgb, glow(p, sandShape, sandLevels));
    // Two independent samples spread the noise over (-1, 1) steps in a triangle, which hides the steps
    // evenly at every level; one value for all three channels keeps it free of coloured speckle.
    vec2 q = gl_FragCoord.xy;
    float n = noise(q) + noise(q.yx + vec2(71.0, 13.0)) - 1.0;
    fragColor = vec4(color + n / 255.0, 1.0) * qt_Opacity;
}
