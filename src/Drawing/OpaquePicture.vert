#version 440
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
layout(location = 0) out vec2 coord;
layout(std140, binding = 0) uniform buf {
    mat4 matrix;
};

void main()
{
    coord = texCoord;
    gl_Position = matrix * position;
}
