@shader Celebrations/RiggedCard
@queue AlphaTest
@property _MainTex texture white
@property _Color color 1 1 1 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Main
// Card pictures of a model in depth: one side each, cut at the rounded corners.
@blend Off
@cull Back
@ztest LEqual
@zwrite On
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color;
    if (c.a < 0.5) discard;
    out_Color = vec4(c.rgb, 1.0);
}
