#version 440
layout(location = 0) in vec2 coord;
layout(location = 0) out vec4 fragColor;
layout(binding = 1) uniform sampler2D picture;

void main()
{
    fragColor = texture(picture, coord);
}
