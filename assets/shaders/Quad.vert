#version 300 es
// The engine's quad: positions through _ObjectToClip, texture coordinates and vertex colour as given.
uniform mat4 _ObjectToClip;
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = _ObjectToClip * vec4(a_position, 0.0, 1.0);
}
