@shader Sprites/Mask
@queue Transparent
@property _MainTex texture white
@property _Cutoff float 0.2
@common
uniform sampler2D _MainTex;
uniform float _Cutoff;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Main
@blend Off
@cull Off
@ztest Always
@zwrite Off
@colormask 0
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    // Only the sprite's opaque pixels mark the stencil.
    if (texture(_MainTex, v_uv).a <= _Cutoff) discard;
    out_Color = vec4(0.0);
}
