@shader ui/widgets/CardAtlasMaker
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
// An atlas keeps each source's colour and alpha exactly; nothing is blended or tinted.
void main() {
    out_Color = texture(_MainTex, v_uv);
}
