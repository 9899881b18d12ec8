@shader Hidden/TrailBlit
@queue Background
@property _MainTex texture clear
@common
uniform sampler2D _MainTex;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Composite
// The trail image holds colours already weighted by their cover.
@blend One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
void main() {
    out_Color = texture(_MainTex, v_uv);
}
