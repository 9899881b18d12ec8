@shader events/jigsaw/Thumbnail
@queue Transparent
@property _MainTex texture white
@property _MainTex_ST vector 1 1 0 0
@property _PuzzleOverlayTex texture black
@common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _PuzzleOverlayTex;
#ifdef CORVANE_VERTEX
out vec4 v_color;
out vec2 v_uv;
#else
in vec4 v_color;
in vec2 v_uv;
#endif
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_color = in_Color;
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    vec4 picture = texture(_MainTex, v_uv);
    // The mask covers the sprite's own part of its texture.
    vec2 local = (v_uv - _MainTex_ST.zw) / max(_MainTex_ST.xy, vec2(1e-5));
    float shown = texture(_PuzzleOverlayTex, local).r;
    float light = dot(picture.rgb, vec3(0.299, 0.587, 0.114));
    vec3 hidden = mix(vec3(0.09, 0.14, 0.23), vec3(light), 0.28);
    vec4 color = vec4(mix(hidden, picture.rgb, shown), picture.a) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
