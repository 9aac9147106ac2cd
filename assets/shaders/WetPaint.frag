#version 300 es
// The paint of a stroke under way, pass 0: the rectangle of _MainTex from _Region_Origin, pixel
// for pixel, over the whole target (as large as the rectangle), so only it is read back.
precision highp float;

uniform sampler2D _MainTex;
uniform vec4 _Region_Origin;

out vec4 fragColor;

void main() {
    fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy) + ivec2(_Region_Origin.xy), 0);
}
