#!/usr/bin/env python3
"""Writes the rigged card models of the celebrations: their meshes (content/celebrations/rigged/*.mesh)
and clips (*Clip.xml). Every card picture is a quad whose UVs carry the card-face code: corner k of
face F is code 4F + k, written u = (code mod 20) / 20, v = (code div 20) / 20. Face 0 is the back."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "celebrations", "rigged")
BACK = 0


def uv_of(face, corner):
    code = 4 * face + corner
    return (code % 20) / 20, (code // 20) / 20


class Mesh:
    def __init__(self, title):
        self.title, self.verts, self.tris = title, [], []

    def card(self, corners, face, bone, back_offset):
        """corners: upper left, upper right, lower left, lower right (x, y, z) of the front, which
        faces -z (the camera). The back is the same quad, pushed back_offset along +z, mirrored so
        it reads the right way round from behind."""
        base = len(self.verts)
        for k, p in enumerate(corners):
            self.verts.append((p, uv_of(face, k), bone))
        # Clockwise as the camera sees it is the front.
        self.tris += [(base, base + 1, base + 3), (base, base + 3, base + 2)]
        base = len(self.verts)
        ul, ur, ll, lr = corners
        for k, p in enumerate([ur, ul, lr, ll]):
            self.verts.append(((p[0], p[1], p[2] + back_offset), uv_of(BACK, k), bone))
        self.tris += [(base, base + 1, base + 3), (base, base + 3, base + 2)]

    def write(self, name):
        lines = [f"# {self.title}", "# Written by tools/art/rigged_models.py."]
        for (x, y, z), (u, v), bone in self.verts:
            lines.append(f"v {x:.5f} {y:.5f} {z:.5f} {u:.4f} {v:.4f}")
            lines.append(f"w {bone} 1")
        for a, b, c in self.tris:
            lines.append(f"f {a} {b} {c}")
        with open(os.path.join(OUT, name + ".mesh"), "w") as f:
            f.write("\n".join(lines) + "\n")


def rot_z(p, degrees):
    a = math.radians(degrees)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a), p[2])


def rect(x0, x1, y0, y1, z):
    return [(x0, y1, z), (x1, y1, z), (x0, y0, z), (x1, y0, z)]


def keys(points):
    return ";".join(f"{t:.3f},{v:.3f}" for t, v in points)


def sine_keys(length, period, amplitude, phase, offset=0.0, steps_per_period=8):
    """Keys with the sine's own slopes, so the Hermite segments follow it closely."""
    n = int(round(length / period * steps_per_period))
    out = []
    for i in range(n + 1):
        t = length * i / n
        w = 2 * math.pi / period
        v = offset + amplitude * math.sin(w * t - phase)
        d = amplitude * w * math.cos(w * t - phase)
        out.append(f"{t:.3f},{v:.3f},{d:.3f},{d:.3f}")
    return ";".join(out)


def clip(name, comment, wrap, length, tracks):
    lines = [f"<!-- {comment} -->", f'<AnimationClip wrapMode="{wrap}" length="{length}">', "  <tracks>"]
    for path, field, curve in tracks:
        lines.append(f'    <AnimationTrack path="{path}" type="Transform" field="{field}" curve="{curve}"/>')
    lines += ["  </tracks>", "</AnimationClip>"]
    with open(os.path.join(OUT, name + ".xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def bloom():
    """Eight outer petals and eight inner ones round a centre card; bone 0 spins the flower,
    bones 1-8 the outer petals, 9-16 the inner ones. Each petal's bone hangs under an arm turned
    to the petal's angle, so that it folds about its own base."""
    m = Mesh("A flower of cards: eight outer petals, eight inner ones, an ace in the middle.")
    for i in range(8):
        corners = [rot_z(p, i * 45) for p in rect(-0.58, 0.58, 0.45, 2.07, 0.0)]
        m.card(corners, 5 + i, 1 + i, 0.004)
    for i in range(8):
        corners = [rot_z(p, i * 45 + 22.5) for p in rect(-0.36, 0.36, 0.42, 1.42, -0.05)]
        m.card(corners, BACK, 9 + i, 0.004)
    m.card(rect(-0.36, 0.36, -0.5, 0.5, -0.15), 1, 0, 0.004)
    m.write("Bloom")

    tracks = [("Spin", "localEulerAngles.z", keys([(0, 0), (6, 200)])),
              ("Spin", "localEulerAngles.y", sine_keys(6, 3, 22, 0)),
              ("Spin", "localEulerAngles.x", sine_keys(6, 6, 12, math.pi / 2))]
    for i in range(8):
        s = 0.25 + 0.09 * i
        tracks.append((f"Spin/OuterArm{i}/Outer{i}", "localEulerAngles.x",
                       keys([(0, -88), (s, -88), (s + 0.9, 6), (s + 1.2, 0), (3.4, -25), (4.6, 0), (5.5, -30),
                             (6, -30)])))
    for i in range(8):
        s = 0.8 + 0.06 * i
        tracks.append((f"Spin/InnerArm{i}/Inner{i}", "localEulerAngles.x",
                       keys([(0, -88), (s, -88), (s + 0.7, -8), (3.0, -40), (4.2, -8), (5.2, -45), (6, -45)])))
    clip("BloomClip", "The card flower opens petal by petal, turns and breathes.", "Once", 6, tracks)


def serpent():
    """A chain of eight cards, one bone each, each bone the child of the one before: a wave runs
    along it while the whole chain rolls over."""
    m = Mesh("A serpent of eight cards, seven to king and the ace, each on a bone of a chain.")
    faces = [16, 17, 18, 19, 20, 21, 22, 10]  # spades seven to king, then the ace
    for i in range(8):
        x0 = -3.28 + 0.82 * i
        m.card(rect(x0 + 0.01, x0 + 0.81, -0.56, 0.56, 0.0), faces[i], i, 0.004)
    m.write("Serpent")

    tracks = [("Chain", "localEulerAngles.x", keys([(0, 0), (6, 360)]))]
    path = "Chain"
    for i in range(8):
        path += f"/Link{i}"
        tracks.append((path, "localEulerAngles.y", sine_keys(6, 2, 15 if i else 10, 0.8 * i)))
        tracks.append((path, "localEulerAngles.z", sine_keys(6, 3, 8 if i else 0, 0.6 * i)))
    clip("SerpentClip", "A wave runs along the card serpent as it rolls over.", "Loop", 6, tracks)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    bloom()
    serpent()
