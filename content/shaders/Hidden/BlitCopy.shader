@shader Hidden/BlitCopy
@queue Overlay
@property _MainTex texture white
@common
uniform sampler2D _MainTex;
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
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
void main() {
    out_Color = texture(_MainTex, v_uv);
}
