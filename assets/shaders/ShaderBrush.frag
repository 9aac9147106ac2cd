#version 300 es
// The free-hand brush: one dab, or one segment joined to the previous point, added to the paint
// of the stroke so far (_MainTex, drawn into a target of its size). The paint is the stroke's
// colour with its cover in alpha; a pixel keeps the most cover any dab gave it, so the strokes's
// overlapping dabs do not build up.
// Positions are texture coordinates of the drawing; sizes are fractions of the sprite's width.
precision highp float;

uniform sampler2D _MainTex;
uniform int _Should_Reveal_Texture;
uniform int _Should_Connect_Points;
uniform float _Crispness;        // 0: the edge fades over the whole radius, 1: over one pixel
uniform sampler2D _Brush;        // the stamp's cover in alpha, when points are not joined
uniform sampler2D _Reveal_Texture;
uniform float _Strength;
uniform float _Size;             // the brush's diameter
uniform vec4 _CurrentPoint;
uniform float _BrushRotation;    // degrees
uniform vec4 _PreviousPoint;
uniform vec4 _Color;
uniform vec4 _Sprite_Rectangle_Pivot;
uniform float _Sprite_Rectangle_Width;
uniform float _Sprite_Rectangle_Height;

in vec2 v_uv;
out vec4 fragColor;

// From texture coordinates to the sprite's own units: the rectangle's centre at 0, its width 1.
vec2 SpriteUnits(vec2 uv) {
    vec2 size = vec2(textureSize(_MainTex, 0));
    return (uv * size - _Sprite_Rectangle_Pivot.xy) / _Sprite_Rectangle_Width;
}

float DistanceToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float along = dot(ab, ab) > 0.0 ? clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0) : 0.0;
    return length(p - (a + ab * along));
}

float JoinedCover(vec2 p) {
    float radius = 0.5 * _Size;
    float pixel = 1.0 / _Sprite_Rectangle_Width;
    float fade = max(mix(radius, pixel, clamp(_Crispness, 0.0, 1.0)), pixel);
    float d = DistanceToSegment(p, SpriteUnits(_PreviousPoint.xy), SpriteUnits(_CurrentPoint.xy));
    return 1.0 - smoothstep(radius - fade, radius, d);
}

float StampCover(vec2 p) {
    float angle = radians(_BrushRotation);
    vec2 d = p - SpriteUnits(_CurrentPoint.xy);
    vec2 turned = mat2(cos(angle), -sin(angle), sin(angle), cos(angle)) * d;
    vec2 stampUv = turned / max(_Size, 1e-6) + 0.5;
    if (any(lessThan(stampUv, vec2(0.0))) || any(greaterThan(stampUv, vec2(1.0)))) return 0.0;
    return texture(_Brush, stampUv).a;
}

void main() {
    vec4 paint = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    vec2 p = SpriteUnits(v_uv);
    float cover = clamp((_Should_Connect_Points == 1 ? JoinedCover(p) : StampCover(p)) * _Strength, 0.0, 1.0);
    if (cover <= paint.a) {
        fragColor = paint;
        return;
    }
    vec3 colour = _Should_Reveal_Texture == 1 ? texture(_Reveal_Texture, v_uv).rgb : _Color.rgb;
    fragColor = vec4(colour, cover);
}
