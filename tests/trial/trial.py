#!/usr/bin/env python3
"""Tries the game as a new user would: a real window on an Xvfb server, driven by pointer events.

Not part of CI. One command a call, so that a developer can walk by hand and look between steps:

    tests/trial/trial.py up [--fresh] [--window 540x960] [--tablet] [--sound]
    tests/trial/trial.py tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | flick X1 Y1 X2 Y2 | key NAME | wait S
    tests/trial/trial.py shot NAME [NOTE...]    # a picture of the window, noted in the log
    tests/trial/trial.py down
    tests/trial/trial.py relax                  # with the game down: relaxed mode on in its saves
    tests/trial/trial.py sounds [SECONDS]       # the sounds heard in the last SECONDS (default 10)

Points are window pixels from the top left. `walk` runs the whole recorded walk (tests/trial/walk.txt),
one command a line. State lives in build/trial/: the server's and the game's ids, the data folder,
the pictures and log.md, which says what was seen at each step.
"""
import argparse, json, os, signal, subprocess, sys, time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "build", "trial")
STATE = os.path.join(OUT, "state.json")
DISPLAY = ":77"


def load():
    try:
        with open(STATE) as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


def save(st):
    os.makedirs(OUT, exist_ok=True)
    with open(STATE, "w") as f:
        json.dump(st, f)


def env():
    e = dict(os.environ, DISPLAY=DISPLAY)
    return e


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], env=env(), check=True,
                          capture_output=True, text=True).stdout.strip()


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except (OSError, TypeError):
        return False


def window():
    st = load()
    if not alive(st.get("game")):
        sys.exit("the game is not running (trial.py up)")
    ids = xdo("search", "--sync", "--pid", st["game"], "--name", "Corvane").split()
    return ids[-1]


def geometry(wid):
    out = xdo("getwindowgeometry", "--shell", wid)
    g = dict(line.split("=") for line in out.splitlines())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def log(text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "log.md"), "a") as f:
        f.write(text + "\n")


def cmd_up(a):
    st = load()
    if not alive(st.get("xvfb")):
        xv = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        st["xvfb"] = xv.pid
        time.sleep(1.0)
    if alive(st.get("game")):
        os.kill(st["game"], signal.SIGTERM)
        time.sleep(1.5)
    os.makedirs(OUT, exist_ok=True)
    data = os.path.join(OUT, "data")
    if a.fresh:
        subprocess.run(["rm", "-rf", data], check=True)
        with open(os.path.join(OUT, "log.md"), "w") as f:
            f.write("# Trial in a real window\n\n")
    os.makedirs(data, exist_ok=True)
    e = env()
    e["SDL_VIDEODRIVER"] = "x11"
    e.setdefault("SDL_AUDIODRIVER", "dummy")
    if a.sound:
        # The game's sound goes through OpenAL Soft; its wave writer plays the part of SDL's disk driver.
        conf = os.path.join(OUT, "alsoft.conf")
        wav = os.path.join(OUT, "sound.wav")
        # Each start writes the file anew: keep the last run's sound beside it.
        if os.path.exists(wav):
            n = 1
            while os.path.exists(os.path.join(OUT, "sound-%d.wav" % n)):
                n += 1
            os.rename(wav, os.path.join(OUT, "sound-%d.wav" % n))
        with open(conf, "w") as f:
            f.write("[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = %d\n"
                    "[wave]\nfile = %s\n" % (RATE, wav))
        for name in (SOUNDS, BURSTS):
            if os.path.exists(os.path.join(OUT, name)):
                os.remove(os.path.join(OUT, name))
        e["ALSOFT_CONF"] = conf
        e["ALSOFT_DRIVERS"] = "wave"
        e["SDL_AUDIODRIVER"] = "disk"
        e["SDL_DISKAUDIOFILE"] = os.path.join(OUT, "sdl-sound.raw")
    # The shared build folder is baked again while the game runs; a copy keeps this run's sounds and
    # art from changing or going missing under it.
    baked = os.path.join(OUT, "baked")
    if a.fresh or not os.path.isdir(baked):
        subprocess.run(["rm", "-rf", baked], check=True)
        subprocess.run(["cp", "-a", os.path.join(ROOT, "build", "content"), baked], check=True)
    cmd = [os.path.join(ROOT, "build", a.preset, "corvane"), "--data-dir", data, "--window", a.window,
           "--content", os.path.join(ROOT, "content"), "--baked", baked]
    if a.tablet:
        cmd.append("--tablet")
    if a.settings:
        cmd += ["--settings", os.path.abspath(a.settings)]
    with open(os.path.join(OUT, "game.log"), "a") as out:
        g = subprocess.Popen(cmd, env=e, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    st["game"] = g.pid
    if a.sound:
        if alive(st.get("recorder")):
            os.kill(st["recorder"], signal.SIGTERM)
        rec = subprocess.Popen([sys.executable, os.path.abspath(__file__), "record", str(g.pid)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        st["recorder"] = rec.pid
    save(st)
    time.sleep(a.settle)
    wid = window()
    xdo("windowmove", wid, 40, 40)
    time.sleep(0.3)
    log("- started the game (%s%s), data in %s" % (a.window, ", tablet" if a.tablet else "", data))


def point(wid, x, y):
    xdo("mousemove", "--window", wid, x, y)


def cmd_tap(a):
    wid = window()
    point(wid, a.x, a.y)
    time.sleep(0.05)
    xdo("click", "1")
    time.sleep(a.after)


def path(wid, x1, y1, x2, y2, seconds, steps):
    point(wid, x1, y1)
    time.sleep(0.05)
    xdo("mousedown", "1")
    for i in range(1, steps + 1):
        t = i / steps
        point(wid, round(x1 + (x2 - x1) * t), round(y1 + (y2 - y1) * t))
        time.sleep(seconds / steps)
    xdo("mouseup", "1")


def cmd_drag(a):
    wid = window()
    path(wid, a.x1, a.y1, a.x2, a.y2, a.seconds, 20)
    time.sleep(a.after)


def cmd_flick(a):
    wid = window()
    path(wid, a.x1, a.y1, a.x2, a.y2, 0.08, 4)
    time.sleep(a.after)


def cmd_key(a):
    wid = window()
    xdo("windowfocus", "--sync", wid)
    xdo("key", "--window", wid, a.name)
    time.sleep(a.after)


def cmd_resize(a):
    wid = window()
    xdo("windowsize", wid, a.w, a.h)
    time.sleep(a.after)


def cmd_wheel(a):
    wid = window()
    point(wid, a.x, a.y)
    xdo("click", "--repeat", abs(a.steps), "--delay", 60, "5" if a.steps > 0 else "4")
    time.sleep(a.after)


def cmd_wait(a):
    time.sleep(a.seconds)


def cmd_shot(a):
    wid = window()
    x, y, w, h = geometry(wid)
    os.makedirs(OUT, exist_ok=True)
    file = os.path.join(OUT, a.name if a.name.endswith(".png") else a.name + ".png")
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", file],
                   env=env(), check=True)
    log("- `%s`: %s" % (os.path.relpath(file, ROOT), " ".join(a.note) or "(no note)"))
    print(file)


def cmd_hand(a):
    """Taps across the user's hand, middle out, as someone would who looks for a card that plays."""
    wid = window()
    _, _, w, h = geometry(wid)
    y = round(h * a.row)
    xs = [0.5, 0.33, 0.67, 0.16, 0.84, 0.42, 0.58, 0.25, 0.75]
    for _ in range(a.rounds):
        for fx in xs:
            point(wid, round(w * fx), y)
            time.sleep(0.05)
            xdo("click", "1")
            time.sleep(a.pause)


def cmd_burst(a):
    """Pictures in quick succession, for what moves: banners, flights, popups."""
    wid = window()
    x, y, w, h = geometry(wid)
    files = []
    for i in range(a.count):
        file = os.path.join(OUT, "%s-%02d.png" % (a.name, i))
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", file],
                       env=env(), check=True)
        files.append(file)
        time.sleep(a.every)
    log("- `%s-NN.png` (%d pictures, %.1f s apart): %s" % (os.path.relpath(os.path.join(OUT, a.name), ROOT), a.count,
                                                        a.every, " ".join(a.note) or "(no note)"))
    sheet = os.path.join(OUT, a.name + "-sheet.png")
    subprocess.run(["montage", *files, "-tile", "%dx" % min(a.count, 6), "-geometry", "+4+4", "-resize", "40%%", sheet],
                   check=True)
    print(sheet)


# Where a phone-sized window shows the buttons that lead on between rounds: the daily goals' Done,
# a level-up's Continue (lower over the table than over the goals), Next round (higher when a round has no recap), the bidding's Order it up
# (a scripted deal takes nothing else), the dealer's Discard after the leftmost card, and the second
# button of the offers that come between games (a new theme, a rating, reminders), and the offer to
# go alone's No thanks.
THROUGH = [(270, 787), (270, 630), (270, 590), (270, 629), (270, 686), (350, 318), (181, 381), (55, 770), (342, 381),
           (356, 608)]


def cmd_through(a):
    """Taps, in turn, every place that leads on between rounds, and the hand, as a user finding the way."""
    wid = window()
    _, _, w, h = geometry(wid)
    for _ in range(a.rounds):
        for x, y in THROUGH:
            point(wid, round(x * w / 540), round(y * h / 960))
            time.sleep(0.05)
            xdo("click", "1")
            time.sleep(a.pause)
        a2 = argparse.Namespace(rounds=1, row=0.79, pause=0.5)
        cmd_hand(a2)


def cipher_key():
    with open(os.path.join(ROOT, "content", "settings.json")) as f:
        return json.load(f)["saveCipherKey"].encode().hex()


def cmd_relax(a):
    """Keeps relaxed mode on in the save files, as a player's who played relaxed games before the leagues came.

    The game must be down: it rewrites its saves as it quits."""
    if alive(load().get("game")):
        sys.exit("take the game down first (trial.py down)")
    key = cipher_key()
    des = ["openssl", "enc", "-des-cbc", "-K", key, "-iv", key, "-provider", "legacy", "-provider", "default"]
    for name in ("KivoPlayerPrefsA.txt", "KivoPlayerPrefsB.txt"):
        file = os.path.join(OUT, "data", name)
        if not os.path.exists(file):
            continue
        with open(file, "rb") as f:
            plain = subprocess.run(des + ["-d", "-a", "-A"], input=f.read(), capture_output=True, check=True).stdout
        if b"relaxedMode : False : System.Boolean" not in plain:
            sys.exit("%s holds no relaxed mode that is off" % name)
        plain = plain.replace(b"relaxedMode : False : System.Boolean", b"relaxedMode : True : System.Boolean")
        out = subprocess.run(des + ["-e", "-a", "-A"], input=plain, capture_output=True, check=True).stdout
        with open(file, "wb") as f:
            f.write(out.strip())
    log("- relaxed mode kept on in the saves, as an older player's")


# The game rests its sound device while nothing sounds. At each rest the wave writer goes back to
# fill in its header, and at the next sound it writes on from there, over the last burst; so the file
# holds only the latest burst. The recorder watches where the writer stands and keeps every burst,
# with the time it ended, in sounds.log and one wave file.
RATE = 44100
SOUNDS = "sounds.log"
BURSTS = "sound-bursts.wav"


def wav_header(frames):
    data = frames * 4
    return (b"RIFF" + (36 + data).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little") +
            (1).to_bytes(2, "little") + (2).to_bytes(2, "little") + RATE.to_bytes(4, "little") +
            (RATE * 4).to_bytes(4, "little") + (4).to_bytes(2, "little") + (16).to_bytes(2, "little") + b"data" +
            data.to_bytes(4, "little"))


def writer_offset(pid, wav):
    fds = "/proc/%d/fd" % pid
    for fd in os.listdir(fds):
        try:
            if os.readlink(os.path.join(fds, fd)) == wav:
                with open("/proc/%d/fdinfo/%s" % (pid, fd)) as f:
                    return int(f.readline().split()[1])
        except OSError:
            pass
    return None


def cmd_record(a):
    wav = os.path.join(OUT, "sound.wav")
    out = os.path.join(OUT, BURSTS)
    gap = b"\0" * (RATE // 4 * 4)  # a quarter second of silence between bursts
    frames, writing = 0, False
    while alive(a.pid):
        time.sleep(0.02)
        try:
            pos = writer_offset(a.pid, wav)
        except OSError:
            continue
        if pos is None:
            continue
        if pos > 8:
            writing = True
            continue
        if not writing:
            continue
        # At rest: the burst lies from just past the size field to the last sound written; what
        # follows was cleared after the burst before.
        writing = False
        with open(wav, "r+b") as f:
            f.seek(8)
            data = f.read()
            f.seek(8)
            f.write(b"\0" * len(data))
        if data.startswith(b"WAVE"):
            data = data[36:]
        else:
            data = data[:32] + b"\0\0\0\0" + data[36:]  # the data size the writer filled in at 40
        data = data.rstrip(b"\0")
        data = data[:(len(data) + 3) // 4 * 4].ljust((len(data) + 3) // 4 * 4, b"\0")
        samples = memoryview(data).cast("h")
        peak = max((abs(v) for v in samples), default=0)
        with open(os.path.join(OUT, SOUNDS), "a") as f:
            f.write("%.2f %.2f %d\n" % (time.time(), len(data) / 4 / RATE, peak))
        if not os.path.exists(out):
            with open(out, "wb") as f:
                f.write(wav_header(0))
            frames = 0
        with open(out, "r+b") as f:
            f.seek(0, 2)
            f.write(data + gap)
            frames += (len(data) + len(gap)) // 4
            f.seek(0)
            f.write(wav_header(frames))


def cmd_sounds(a):
    """The bursts of sound that ended in the last SECONDS: when, how long, how loud (full scale 32767)."""
    now = time.time()
    try:
        with open(os.path.join(OUT, SOUNDS)) as f:
            rows = [line.split() for line in f]
    except FileNotFoundError:
        rows = []
    for t, length, peak in rows:
        if now - float(t) <= a.seconds:
            print("%5.1f s ago: %.2f s, peak %s" % (now - float(t), float(length), peak))


def cmd_note(a):
    log(" ".join(a.text))


def cmd_down(a):
    st = load()
    for key in ("game", "recorder", "xvfb"):
        if alive(st.get(key)):
            os.kill(st[key], signal.SIGTERM)
            for _ in range(50):
                if not alive(st[key]):
                    break
                time.sleep(0.1)
        st.pop(key, None)
    save(st)


def cmd_walk(a):
    with open(a.file) as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("note") else line.strip()
            if not line:
                continue
            print("%s:%d: %s" % (a.file, n, line), flush=True)
            run(line.split())


def parser():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    s = p.add_subparsers(dest="cmd", required=True)
    up = s.add_parser("up")
    up.add_argument("--fresh", action="store_true", help="a new user: an empty data folder")
    up.add_argument("--window", default="540x960")
    up.add_argument("--tablet", action="store_true")
    up.add_argument("--sound", action="store_true", help="record the mixed sound: build/trial/sound-bursts.wav and sounds.log")
    up.add_argument("--preset", default="dev")
    up.add_argument("--settle", type=float, default=4.0)
    up.add_argument("--settings", help="a settings file laid over the shipped one (remote values)")
    up.set_defaults(fn=cmd_up)
    t = s.add_parser("tap")
    t.add_argument("x", type=int)
    t.add_argument("y", type=int)
    t.add_argument("--after", type=float, default=0.6)
    t.set_defaults(fn=cmd_tap)
    for name, fn in (("drag", cmd_drag), ("flick", cmd_flick)):
        d = s.add_parser(name)
        for k in ("x1", "y1", "x2", "y2"):
            d.add_argument(k, type=int)
        if name == "drag":
            d.add_argument("seconds", type=float, nargs="?", default=0.6)
        d.add_argument("--after", type=float, default=0.8)
        d.set_defaults(fn=fn)
    k = s.add_parser("key")
    k.add_argument("name")
    k.add_argument("--after", type=float, default=0.6)
    k.set_defaults(fn=cmd_key)
    r = s.add_parser("resize")
    r.add_argument("w", type=int)
    r.add_argument("h", type=int)
    r.add_argument("--after", type=float, default=1.5)
    r.set_defaults(fn=cmd_resize)
    wh = s.add_parser("wheel", help="STEPS notches over X,Y: positive scrolls down")
    wh.add_argument("x", type=int)
    wh.add_argument("y", type=int)
    wh.add_argument("steps", type=int)
    wh.add_argument("--after", type=float, default=0.8)
    wh.set_defaults(fn=cmd_wheel)
    w = s.add_parser("wait")
    w.add_argument("seconds", type=float)
    w.set_defaults(fn=cmd_wait)
    sh = s.add_parser("shot")
    sh.add_argument("name")
    sh.add_argument("note", nargs="*")
    sh.set_defaults(fn=cmd_shot)
    b = s.add_parser("burst")
    b.add_argument("name")
    b.add_argument("note", nargs="*")
    b.add_argument("--count", type=int, default=12)
    b.add_argument("--every", type=float, default=0.25)
    b.set_defaults(fn=cmd_burst)
    hd = s.add_parser("hand")
    hd.add_argument("--rounds", type=int, default=1)
    hd.add_argument("--row", type=float, default=0.79, help="the hand's height, a fraction of the window's")
    hd.add_argument("--pause", type=float, default=0.7)
    hd.set_defaults(fn=cmd_hand)
    th = s.add_parser("through")
    th.add_argument("--rounds", type=int, default=1)
    th.add_argument("--pause", type=float, default=0.8)
    th.set_defaults(fn=cmd_through)
    n = s.add_parser("note")
    n.add_argument("text", nargs="*")
    n.set_defaults(fn=cmd_note)
    s.add_parser("down").set_defaults(fn=cmd_down)
    s.add_parser("relax").set_defaults(fn=cmd_relax)
    rc = s.add_parser("record")
    rc.add_argument("pid", type=int)
    rc.set_defaults(fn=cmd_record)
    so = s.add_parser("sounds")
    so.add_argument("seconds", type=float, nargs="?", default=10.0)
    so.set_defaults(fn=cmd_sounds)
    wk = s.add_parser("walk")
    wk.add_argument("file", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "walk.txt"))
    wk.set_defaults(fn=cmd_walk)
    return p


def run(argv):
    a = parser().parse_args(argv)
    a.fn(a)


if __name__ == "__main__":
    run(sys.argv[1:])
