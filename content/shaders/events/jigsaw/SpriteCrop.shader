@shader events/jigsaw/SpriteCrop
@queue Overlay
@property _MainTex texture white
@property _MainTex_ST vector 1 1 0 0
@common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Copy
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = _MainTex_ST.zw + in_UV0 * _MainTex_ST.xy;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
void main() {
    out_Color = vec4(texture(_MainTex, v_uv).rgb, 1.0);
}
