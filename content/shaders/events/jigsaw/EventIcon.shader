@shader events/jigsaw/EventIcon
@queue Overlay
@property _MainTex texture black
@property _MaskTex texture white
@property _MaskFillTex texture white
@property _MaskFillUV vector 0 0 1 1
@common
uniform sampler2D _MaskTex;
uniform sampler2D _MaskFillTex;
uniform vec4 _MaskFillUV;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Icon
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
    float mask = texture(_MaskTex, v_uv).a;
    vec3 picture = texture(_MaskFillTex, _MaskFillUV.xy + v_uv * _MaskFillUV.zw).rgb;
    out_Color = vec4(picture * mask, mask);
}
