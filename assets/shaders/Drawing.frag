#version 300 es
// The drawing on screen: the line art over the user's colours, and the splash of a fresh fill.
// Blitted without a source (saving, sharing) it renders the same composite.
// The splash is compiled in only with the keyword SPLASH: drivers that run both sides of a branch
// would otherwise pay for it on every pixel of every frame. The keyword WET_PAINT shows a free-hand
// stroke under way (_RenderTexture) over the colours until it dries into the colour layer.
precision highp float;

uniform sampler2D _Black_And_White_Empty_Texture;         // the line art
uniform sampler2D _User_Painted_Texture;                  // the colour layer
uniform vec4 _Previous_Color_At_Start_Position;
uniform vec4 _Start_Position_In_UV_Corrdinate;
uniform float _Animation_Start_Time;
uniform float _Animation_Duration;
uniform int _Should_Animate;
uniform float _Splash_Shape_Deformation;
uniform float _Splash_Shape_Distortion;
uniform float _Splash_Sharpness;
uniform vec4 _Fresh_Fill_Box;  // texels x0, y0, x1, y1 (inclusive) that may be in the fresh fill
uniform sampler2D _Fresh_Fill_Mask;  // which texels of a box are, 32 of a row in each texel
                                     // (the hint's region while a hint plays)
uniform vec4 _Fresh_Fill_Mask_Box;   // that box: texels x0, y0, width, height
uniform float _Time;
#ifdef HINT
uniform float _Hint_Start_Time;
uniform float _Hint_Duration;
#endif
#ifdef WET_PAINT
uniform sampler2D _RenderTexture;                         // a stroke's paint, its cover in alpha
#endif

in vec2 v_uv;
out vec4 fragColor;

// Whether the pixel's texel or a neighbour was covered by the last fill: the neighbours take in
// the widened rim under the lines, which must not show the new colour before the splash gets
// there. Outside the fill's box no fetch can find it: most of the screen stops at the box. Inside,
// one fetch: the bucket worked it out for every texel of the box, a bit each (FreshFillMask).
bool InFreshFill() {
    ivec2 texel = ivec2(v_uv * vec2(textureSize(_User_Painted_Texture, 0)));
    if (any(lessThan(texel, ivec2(_Fresh_Fill_Box.xy))) || any(greaterThan(texel, ivec2(_Fresh_Fill_Box.zw))))
        return false;
    ivec2 p = texel - ivec2(_Fresh_Fill_Mask_Box.xy);
    if (any(lessThan(p, ivec2(0))) || any(greaterThanEqual(p, ivec2(_Fresh_Fill_Mask_Box.zw)))) return false;
    vec4 word = texelFetch(_Fresh_Fill_Mask, ivec2(p.x >> 5, p.y), 0);
    int bit = p.x & 31;
    int byteValue = int(dot(word, vec4(equal(ivec4(bit >> 3), ivec4(0, 1, 2, 3)))) * 255.0 + 0.5);
    return ((byteValue >> (bit & 7)) & 1) == 1;
}

// The splash's cover at this point, 0 outside the shape to 1 inside.
float SplashCover(float t) {
    vec2 size = vec2(textureSize(_User_Painted_Texture, 0));
    vec2 aspect = size / max(size.x, size.y);
    vec2 start = _Start_Position_In_UV_Corrdinate.xy;
    vec2 d = (v_uv - start) * aspect;
    float dist = length(d);
    float angle = atan(d.y, d.x);
    // The farthest corner: the shape has covered the whole picture when t reaches 1.
    float reach = length(max(start, 1.0 - start) * aspect);
    float grow = 1.0 - (1.0 - t) * (1.0 - t);
    // Lobes that turn slowly and calm down as the splash settles.
    float lobes = 0.6 * sin(angle * _Splash_Shape_Deformation + _Time * 2.5) +
                  0.4 * sin(angle * floor(_Splash_Shape_Deformation * 0.5 + 2.0) - _Time * 1.7 + 1.3);
    float wobble = _Splash_Shape_Distortion * lobes * (1.0 - t);
    float edge = grow * reach * (1.0 + _Splash_Shape_Distortion) * (1.0 + wobble);
    float softness = mix(0.06, 0.004, clamp(_Splash_Sharpness, 0.0, 1.0)) * reach;
    return 1.0 - smoothstep(edge - softness, edge + softness, dist);
}

// With the keyword COMPOSITE the drawing is blitted one texel a pixel into a picture-sized target:
// each pixel takes its texels as they are, without the filtering a zoomed screen needs.
vec3 Texel(sampler2D picture) {
#ifdef COMPOSITE
    return texelFetch(picture, ivec2(v_uv * vec2(textureSize(picture, 0))), 0).rgb;
#else
    return texture(picture, v_uv).rgb;
#endif
}

void main() {
    vec3 colour = Texel(_User_Painted_Texture);
#ifdef SPLASH
    float elapsed = _Time - _Animation_Start_Time;
    if (_Should_Animate == 1 && elapsed >= 0.0 && elapsed < _Animation_Duration && InFreshFill()) {
        float t = elapsed / _Animation_Duration;
        float cover = SplashCover(t);
        colour = mix(_Previous_Color_At_Start_Position.rgb, colour, cover);
        // A soft light along the splash front, fading as it settles.
        colour += (cover * (1.0 - cover)) * 0.35 * (1.0 - t);
    }
#endif
#ifdef HINT
    // The hinted region (found as a fill is) pulses in the accent colour, three times, fading.
    float hinted = _Time - _Hint_Start_Time;
    if (hinted >= 0.0 && hinted < _Hint_Duration && InFreshFill()) {
        float t = hinted / _Hint_Duration;
        float pulse = sin(3.14159265 * 3.0 * t);
        colour = mix(colour, vec3(0.886, 0.447, 0.357), 0.55 * pulse * pulse * (1.0 - t));
    }
#endif
#ifdef WET_PAINT
    vec4 wet = texture(_RenderTexture, v_uv);
    colour = mix(colour, wet.rgb, wet.a);
#endif
    // Multiplying keeps anti-aliased grey lines as lines over any colour.
    vec3 line = Texel(_Black_And_White_Empty_Texture);
    fragColor = vec4(colour * line, 1.0);
}
