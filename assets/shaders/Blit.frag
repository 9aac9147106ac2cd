#version 300 es
// Plain copy of the source.
precision highp float;
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv);
}
