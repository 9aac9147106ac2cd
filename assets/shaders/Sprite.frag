#version 300 es
// The default sprite look: the sprite's texture tinted by the renderer's colour.
precision highp float;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv) * v_color;
}
