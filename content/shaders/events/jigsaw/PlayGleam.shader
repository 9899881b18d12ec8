@shader events/jigsaw/PlayGleam
@queue Transparent
@property _MainTex texture white
@property _GleamSpeed float 0
@common
uniform sampler2D _MainTex;
uniform float _GleamSpeed;
#ifdef CORVANE_VERTEX
out vec4 v_color;
out vec2 v_uv;
out vec2 v_screen;
#else
in vec4 v_color;
in vec2 v_uv;
in vec2 v_screen;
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
    v_screen = gl_Position.xy / max(gl_Position.w, 1e-5);
}
@fragment
void main() {
    vec4 color = texture(_MainTex, v_uv) * v_color;
    // A soft diagonal band sweeps across the button while it gleams.
    float phase = fract(corvane_Time.y * _GleamSpeed) * 4.0 - 1.5;
    float band = 1.0 - smoothstep(0.0, 0.12, abs(v_screen.x + v_screen.y * 0.4 - phase));
    color.rgb += band * step(0.001, _GleamSpeed) * 0.35 * color.a;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
