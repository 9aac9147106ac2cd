#version 300 es
// Shows which pixels carry one region code in their alpha byte: those in _VisualizationColor, the
// rest black.
precision highp float;
uniform sampler2D _MainTex;
uniform float _AlphaMask;           // the code, 0..1 (byte / 255)
uniform vec4 _VisualizationColor;
in vec2 v_uv;
out vec4 fragColor;

void main() {
    float a = texture(_MainTex, v_uv).a;
    fragColor = abs(a - _AlphaMask) < 0.5 / 255.0 ? _VisualizationColor : vec4(0.0, 0.0, 0.0, 1.0);
}
