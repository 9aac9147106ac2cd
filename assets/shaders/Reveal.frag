#version 300 es
// A picture that appears from the bottom up as _Reveal_Percent goes from 0 (hidden) to 1 (whole),
// with a soft band at the edge so the reveal reads as a wipe rather than a hard cut.
precision highp float;
uniform sampler2D _MainTex;
uniform float _Reveal_Percent;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

const float kBand = 0.08;

void main() {
    float edge = _Reveal_Percent * (1.0 + kBand);
    float shown = 1.0 - smoothstep(edge - kBand, edge, v_uv.y);
    vec4 c = texture(_MainTex, v_uv) * v_color;
    fragColor = vec4(c.rgb, c.a * shown);
}
