#version 300 es
// The interface's default look: texture times colour, cut to a rounded rectangle with an
// antialiased (or deliberately soft) edge, optionally to a clockwise radial fill from the top.
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _RectSize;       // xy: size of the quad in screen pixels
uniform vec4 _UvRect;         // xy: offset, zw: size of the texture part shown
uniform float _CornerRadius;  // screen pixels
uniform float _Softness;      // screen pixels
uniform float _FillRadial;    // 1: cut to _FillAmount of a turn
uniform float _FillAmount;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

const float PI = 3.14159265;

float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    vec2 size = max(_RectSize.xy, vec2(1.0));
    vec2 p = (v_uv - 0.5) * size;
    float radius = min(_CornerRadius, 0.5 * min(size.x, size.y));
    float d = RoundedBoxDistance(p, 0.5 * size, radius);
    float edge = max(_Softness, 1.0);
    float coverage = 1.0 - smoothstep(-edge * 0.5, edge * 0.5, d + (_Softness > 0.0 ? edge * 0.5 : 0.0));
    if (_FillRadial > 0.5) {
        // Angle clockwise from the top, 0..1.
        float a = atan(p.x, p.y) / (2.0 * PI);
        if (a < 0.0) a += 1.0;
        if (a > _FillAmount) coverage = 0.0;
    }
    vec4 c = texture(_MainTex, _UvRect.xy + v_uv * _UvRect.zw) * v_color;
    fragColor = vec4(c.rgb, c.a * coverage);
}
