@shader events/jigsaw/PiecePreview
@queue Overlay
@property _MainTex texture black
@property _ImageTex texture white
@property _MaskTex texture white
@property _ImageUV vector 0 0 1 1
@property _PieceAtlasUV vector 0 0 1 1
@common
uniform sampler2D _ImageTex;
uniform sampler2D _MaskTex;
uniform vec4 _ImageUV;
uniform vec4 _PieceAtlasUV;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Piece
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
    // The same window and outline cell as the piece on the board, so the two look alike.
    vec4 mask = texture(_MaskTex, _PieceAtlasUV.xy + v_uv * _PieceAtlasUV.zw);
    vec3 picture = texture(_ImageTex, clamp(_ImageUV.xy + v_uv * _ImageUV.zw, 0.0, 1.0)).rgb;
    out_Color = vec4(picture * mask.rgb * mask.a, mask.a);
}
