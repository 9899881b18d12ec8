@shader weekly/puzzles/PuzzlePiece
@queue Transparent
@property _ImageTex texture white
@property _MaskTex texture white
@property _Color color 1 1 1 1
@property _ColorAdd color 0 0 0 0
@property _BevelFadeOut color 1 1 1 1
@property _ScreenAmount color 0 0 0 0
@common
uniform sampler2D _ImageTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform vec4 _ColorAdd;
uniform vec4 _BevelFadeOut;
uniform vec4 _ScreenAmount;
#ifdef CORVANE_VERTEX
out vec4 v_color;
out vec2 v_picture;
out vec2 v_mask;
#else
in vec4 v_color;
in vec2 v_picture;
in vec2 v_mask;
#endif
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_color = in_Color;
    v_picture = in_UV0;
    v_mask = in_UV2;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    // The outline cell cuts the piece out of the picture; its grey rim is the bevel, which a
    // finished puzzle fades away so the seams vanish.
    vec4 mask = texture(_MaskTex, v_mask);
    vec3 picture = texture(_ImageTex, clamp(v_picture, 0.0, 1.0)).rgb;
    vec3 bevel = mix(vec3(1.0), mask.rgb, _BevelFadeOut.a);
    vec3 placed = picture * bevel;
    placed = 1.0 - (1.0 - placed) * (1.0 - _ScreenAmount.rgb * _ScreenAmount.a);
    placed = clamp(placed + _ColorAdd.rgb, 0.0, 1.0);
    // A missing piece is an empty place: a faint dark cut-out of its outline.
    vec4 color = v_color.a > 0.5 ? vec4(placed, mask.a) : vec4(0.04, 0.09, 0.12, mask.a * 0.45);
    color *= _Color;
    if (color.a < 0.01) discard;
    out_Color = color;
}
