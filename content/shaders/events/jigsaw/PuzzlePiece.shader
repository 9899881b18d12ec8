@shader events/jigsaw/PuzzlePiece
@queue Transparent
@property _ImageTex texture white
@property _MaskTex texture white
@common
uniform sampler2D _ImageTex;
uniform sampler2D _MaskTex;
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
    // The outline cell cuts the piece out of the whole picture; its grey rim darkens the edge.
    vec4 mask = texture(_MaskTex, v_mask);
    vec3 picture = texture(_ImageTex, clamp(v_picture, 0.0, 1.0)).rgb;
    vec4 color = vec4(picture * mask.rgb, mask.a) * v_color;
    if (color.a < 0.01) discard;
    out_Color = color;
}
