"""Sound recipes: a few lines of text synthesised into a mono 16-bit WAV.

    # a soft tap
    length 0.25                 seconds of the whole sound
    loudness -20                dBFS of its loudest 100 ms; peaks stay under -1 dBFS
    fade 0.003 0.04             seconds of fade in and out, so the ends never click
    tone E5 at=0 decay=0.2      a mallet tone of the scale; decay is the time to fall by 60 dB
    noise at=0 length=0.08 band=800:4000 decay=0.05

Every sound shares one pentatonic scale (C D E G A), so taps, scores and wins always agree.
Keys of `tone`: at, decay, attack, gain, partials (ratio:gain,...), detune (cents).
Keys of `noise`: at, length, decay, attack, gain, band (low:high Hz), sweep (end band low:high)."""
import array
import math
import random
import wave

RATE = 44100
SCALE = {"C": 0, "D": 2, "E": 4, "G": 7, "A": 9}
MALLET = [(1.0, 1.0), (3.93, 0.28), (9.2, 0.07)]


class RecipeError(Exception):
    def __init__(self, line, reason):
        super().__init__(f"{line}: {reason}")
        self.line, self.reason = line, reason


def note_hz(name, line):
    if len(name) < 2 or name[0] not in SCALE or not name[1:].isdigit():
        raise RecipeError(line, f"'{name}' is not a note of the scale C D E G A with an octave, like E5")
    octave = int(name[1:])
    if not 2 <= octave <= 8:
        raise RecipeError(line, f"octave {octave} of '{name}' is outside 2 to 8")
    midi = 12 * (octave + 1) + SCALE[name[0]]
    return 440.0 * 2 ** ((midi - 69) / 12)


def number(value, line, key, low=None, high=None):
    try:
        v = float(value)
    except ValueError:
        raise RecipeError(line, f"{key} must be a number, not '{value}'")
    if not math.isfinite(v) or (low is not None and v < low) or (high is not None and v > high):
        raise RecipeError(line, f"{key} {value} is outside {low:g} to {high:g}")
    return v


def pair(value, line, key):
    parts = value.split(":")
    if len(parts) != 2:
        raise RecipeError(line, f"{key} must be LOW:HIGH, not '{value}'")
    lo, hi = (number(p, line, key, 20, 20000) for p in parts)
    if lo >= hi:
        raise RecipeError(line, f"{key} needs LOW below HIGH, not '{value}'")
    return lo, hi


TONE_KEYS = {"at", "decay", "attack", "gain", "partials", "detune"}
NOISE_KEYS = {"at", "length", "decay", "attack", "gain", "band", "sweep"}


def parse(text):
    recipe = {"length": None, "loudness": -20.0, "fade": (0.003, 0.03), "layers": []}
    for n, raw in enumerate(text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        op, rest = words[0], words[1:]
        if op == "length":
            if len(rest) != 1:
                raise RecipeError(n, "length takes one number of seconds")
            recipe["length"] = number(rest[0], n, "length", 0.01, 10)
        elif op == "loudness":
            if len(rest) != 1:
                raise RecipeError(n, "loudness takes one number of dBFS")
            recipe["loudness"] = number(rest[0], n, "loudness", -40, -6)
        elif op == "fade":
            if len(rest) != 2:
                raise RecipeError(n, "fade takes two numbers: seconds in and out")
            recipe["fade"] = tuple(number(v, n, "fade", 0.001, 2) for v in rest)
        elif op in ("tone", "noise"):
            layer = {"kind": op, "line": n, "at": 0.0, "attack": 0.002 if op == "tone" else 0.004,
                     "gain": 1.0, "decay": 0.3 if op == "tone" else 0.1}
            args = rest
            if op == "tone":
                if not rest or "=" in rest[0]:
                    raise RecipeError(n, "tone needs a note first, like: tone E5 decay=0.3")
                layer["hz"] = note_hz(rest[0], n)
                layer["partials"], layer["detune"] = MALLET, 0.0
                args = rest[1:]
            else:
                layer["length"], layer["band"], layer["sweep"] = None, (400.0, 6000.0), None
            allowed = TONE_KEYS if op == "tone" else NOISE_KEYS
            for a in args:
                key, eq, value = a.partition("=")
                if not eq or key not in allowed:
                    raise RecipeError(n, f"unknown {op} parameter '{a}' (known: {', '.join(sorted(allowed))})")
                if key in ("band", "sweep"):
                    layer[key] = pair(value, n, key)
                elif key == "partials":
                    layer[key] = []
                    for p in value.split(","):
                        ratio, _, g = p.partition(":")
                        layer[key].append((number(ratio, n, "partial ratio", 0.25, 32),
                                           number(g or "1", n, "partial gain", 0, 1)))
                elif key == "detune":
                    layer[key] = number(value, n, key, -50, 50)
                elif key == "gain":
                    layer[key] = number(value, n, key, 0, 1)
                else:
                    layer[key] = number(value, n, key, 0, 10)
            if layer["decay"] <= 0:
                raise RecipeError(n, "decay must be above 0")
            recipe["layers"].append(layer)
        else:
            raise RecipeError(n, f"unknown line '{op}' (known: length, loudness, fade, tone, noise)")
    if recipe["length"] is None:
        raise RecipeError(1, "the recipe has no length line")
    if not recipe["layers"]:
        raise RecipeError(1, "the recipe has no tone or noise line")
    for layer in recipe["layers"]:
        if layer["at"] >= recipe["length"]:
            raise RecipeError(layer["line"], f"at={layer['at']:g} starts after the sound ends")
    return recipe


def envelope(i, attack_n, k):
    if i < attack_n:
        return i / attack_n
    return math.exp(-k * (i - attack_n))


def add_tone(out, layer):
    start = int(layer["at"] * RATE)
    attack_n = max(1, int(layer["attack"] * RATE))
    hz = layer["hz"] * 2 ** (layer["detune"] / 1200)
    for ratio, g in layer["partials"]:
        f = hz * ratio
        if f >= RATE / 2 or g <= 0:
            continue
        # Higher partials of a struck bar die sooner.
        decay = layer["decay"] / math.sqrt(ratio)
        k = math.log(1000) / (decay * RATE)
        n = min(len(out) - start, attack_n + int(decay * 1.4 * RATE))
        w = 2 * math.pi * f / RATE
        amp = layer["gain"] * g
        for i in range(max(0, n)):
            out[start + i] += amp * envelope(i, attack_n, k) * math.sin(w * i)


class Biquad:
    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def set(self, kind, hz):
        w = 2 * math.pi * min(hz, RATE * 0.45) / RATE
        alpha, c = math.sin(w) / (2 * 0.7071), math.cos(w)
        if kind == "low":
            b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
        else:
            b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
        a0 = 1 + alpha
        self.b = (b0 / a0, b1 / a0, b2 / a0)
        self.a = (-2 * c / a0, (1 - alpha) / a0)

    def run(self, x):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        y = b0 * x + b1 * self.x1 + b2 * self.x2 - a1 * self.y1 - a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def add_noise(out, layer, seed):
    rng = random.Random(seed)
    start = int(layer["at"] * RATE)
    attack_n = max(1, int(layer["attack"] * RATE))
    k = math.log(1000) / (layer["decay"] * RATE)
    length = layer["length"] if layer["length"] is not None else layer["decay"] * 1.4
    n = min(len(out) - start, int(length * RATE))
    tail = min(n, int(0.005 * RATE))
    lows, highs = [Biquad(), Biquad()], [Biquad(), Biquad()]
    lo0, hi0 = layer["band"]
    lo1, hi1 = layer["sweep"] or layer["band"]
    for i in range(n):
        if i % 64 == 0:
            t = i / max(1, n - 1)
            lo, hi = lo0 * (lo1 / lo0) ** t, hi0 * (hi1 / hi0) ** t
            for f in highs:
                f.set("high", lo)
            for f in lows:
                f.set("low", hi)
        x = rng.uniform(-1, 1)
        for f in highs + lows:
            x = f.run(x)
        e = envelope(i, attack_n, k)
        if i >= n - tail:
            e *= (n - i) / tail
        out[start + i] += layer["gain"] * e * x


def render(recipe):
    out = [0.0] * int(recipe["length"] * RATE)
    for layer in recipe["layers"]:
        if layer["kind"] == "tone":
            add_tone(out, layer)
        else:
            add_noise(out, layer, seed=layer["line"])
    window = max(1, int(0.1 * RATE))
    loudest = 0.0
    acc = 0.0
    for i, v in enumerate(out):
        acc += v * v
        if i >= window:
            acc -= out[i - window] ** 2
        loudest = max(loudest, acc)
    rms = math.sqrt(max(loudest, 0.0) / window)
    peak = max((abs(v) for v in out), default=0.0)
    if rms <= 1e-9:
        raise RecipeError(1, "the recipe makes silence")
    gain = 10 ** (recipe["loudness"] / 20) / rms
    gain = min(gain, 10 ** (-1 / 20) / peak)
    fade_in = max(1, int(recipe["fade"][0] * RATE))
    fade_out = max(1, int(recipe["fade"][1] * RATE))
    n = len(out)
    for i in range(n):
        g = gain
        if i < fade_in:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
        if i >= n - fade_out:
            g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / fade_out)
        out[i] *= g
    return out


def write_wav(path, samples):
    data = array.array("h", (max(-32767, min(32767, round(v * 32767))) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
