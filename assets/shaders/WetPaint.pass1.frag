#version 300 es
// The paint of a stroke under way, pass 1: a clear layer for the next stroke.
precision highp float;

out vec4 fragColor;

void main() { fragColor = vec4(0.0); }
