#!/usr/bin/env python3
"""Generate the play screen's art as SVG sources.

The play mascot is the monitor's creature (make_mascot.py) with a "fun" face of its own; the
rest (room, hidden things, ball, arrow, markers, finger, buttons) is drawn here. Every picture
is drawn at twice its size in 800x480 screen units, so it stays sharp up to 1280x800.

Usage: make_play_art.py OUT_SVG_DIR
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import make_mascot as m  # noqa: E402

INK = m.INK


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


# ---------------------------------------------------------------- mascot

def st_fun():
    """Bumping a ball with the head: squash, stretch up, a wink and a tongue, stars."""
    seq = [
        dict(sy=0.88, sx=1.08, dy=0, lift=0, star=0.3),
        dict(sy=1.08, sx=0.95, dy=-14, lift=4, star=0.9),
        dict(sy=1.04, sx=0.97, dy=-8, lift=2, star=1.1),
        dict(sy=0.94, sx=1.05, dy=0, lift=0, star=0.8),
        dict(sy=1.02, sx=0.99, dy=0, lift=0, star=0.5),
        dict(sy=1.0, sx=1.0, dy=0, lift=0, star=0.0),
    ]
    frames = []
    for i, s in enumerate(seq):
        k = s.pop("star")
        fx = m.sparkle(120, 70, k) + m.sparkle(290, 58, k * 0.8) + m.sparkle(200, 36, k * 0.6)
        frames.append(dict(s, eyes={"kind": "happy"}, eye_r={"kind": "open", "open": 1.0, "look": (0, -3)},
                           mouth={"kind": "tongue", "t": 6}, cheeks={"r": 1.2, "op": 0.9},
                           arms=(95, 95), sprout=(10 if i % 2 else -10), fx=fx))
    frames[-1]["arms"] = (50, 50)
    frames[-1]["sprout"] = 0
    return 80, frames


def mascot_strips(out):
    for name, fn in (("fine", m.st_fine), ("happy", m.st_happy), ("fun", st_fun)):
        m.Ids.n = 0
        _, frames = fn()
        with open(os.path.join(out, "mascot_" + name + ".svg"), "w") as fh:
            fh.write(m.strip(frames))


# ---------------------------------------------------------------- room

def room():
    w, h = 1280, 800
    o = ['<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#fff4e2"/><stop offset="1" stop-color="#fde3c0"/></linearGradient>'
         '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#bfe6ff"/><stop offset="1" stop-color="#e8f6ff"/></linearGradient></defs>',
         '<rect width="%d" height="%d" fill="url(#wall)"/>' % (w, h)]
    # soft wallpaper dots
    for row in range(9):
        for col in range(17):
            x = 40 + col * 78 + (39 if row % 2 else 0)
            y = 30 + row * 62
            o.append('<circle cx="%d" cy="%d" r="5" fill="#f6d6ad" opacity="0.6"/>' % (x, y))
    # window with sky, hills and a sun
    o.append('<g transform="translate(760 110)">'
             '<rect x="0" y="0" width="300" height="220" rx="18" fill="url(#sky)" stroke="%s" stroke-width="10"/>'
             '<circle cx="220" cy="70" r="34" fill="#ffd54a"/>'
             '<path d="M5 180 Q80 120 160 170 T295 150 V212 H5 Z" fill="#9bd37c"/>'
             '<path d="M150 5 V215 M5 110 H295" stroke="%s" stroke-width="8"/>'
             '<rect x="-16" y="214" width="332" height="22" rx="8" fill="#e4b07a" stroke="%s" stroke-width="7"/>'
             '</g>' % (INK, INK, INK))
    # shelf with plant and books
    o.append('<g transform="translate(400 120)">'
             '<rect x="0" y="90" width="240" height="16" rx="6" fill="#d99a5e" stroke="%s" stroke-width="6"/>'
             '<rect x="20" y="30" width="26" height="60" rx="4" fill="#8cc6e8" stroke="%s" stroke-width="5"/>'
             '<rect x="50" y="40" width="24" height="50" rx="4" fill="#f2a07b" stroke="%s" stroke-width="5"/>'
             '<rect x="78" y="24" width="22" height="66" rx="4" fill="#b9a3e3" stroke="%s" stroke-width="5"/>'
             '<path d="M170 90 L178 50 H222 L230 90 Z" fill="#e7844a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
             '<path d="M200 50 C180 20 160 20 150 10 C175 8 195 20 200 50 C205 18 225 6 250 6 C240 24 220 28 200 50 Z" '
             'fill="#7fbf5e" stroke="#4f8f3c" stroke-width="5" stroke-linejoin="round"/>'
             '</g>' % (INK, INK, INK, INK, INK))
    # floor and rug
    o.append('<rect x="0" y="640" width="%d" height="160" fill="#e9b982"/>' % w)
    for x in range(0, w, 120):
        o.append('<path d="M%d 640 V800" stroke="#d9a56e" stroke-width="4"/>' % x)
    o.append('<path d="M0 640 H%d" stroke="%s" stroke-width="8"/>' % (w, INK))
    o.append('<ellipse cx="560" cy="742" rx="360" ry="46" fill="#8fc7a8" stroke="%s" stroke-width="7"/>'
             '<ellipse cx="560" cy="742" rx="300" ry="30" fill="none" stroke="#d8f0df" stroke-width="6" stroke-dasharray="18 14"/>'
             % INK)
    return svg(w, h, "\n".join(o))


# ---------------------------------------------------------------- hidden things
# Each is drawn in a box of twice its area's size in screen units, so outlines given in the
# screen's 800x480 units trace them at half these numbers.

def glow(cx, cy, r, color="#fff27a"):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="0.35"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="0.35"/>' % (cx, cy, r, color, cx, cy, r * 0.7, color))


def lamp():   # 220 x 300: a floor lamp left burning
    return svg(220, 300,
               glow(110, 110, 100) +
               '<path d="M60 14 H160 L206 168 H14 Z" fill="#ffe07a" stroke="%s" stroke-width="9" stroke-linejoin="round"/>'
               '<path d="M110 168 V270" stroke="%s" stroke-width="10"/>'
               '<ellipse cx="110" cy="280" rx="64" ry="14" fill="#c98b5a" stroke="%s" stroke-width="8"/>'
               '<path d="M52 60 L40 130" stroke="#fff6c4" stroke-width="10" stroke-linecap="round"/>'
               % (INK, INK, INK))


def tv():     # 300 x 240: a television playing to nobody
    return svg(300, 240,
               '<rect x="12" y="16" width="276" height="176" rx="18" fill="#3d4b5c" stroke="%s" stroke-width="9"/>'
               '<rect x="30" y="32" width="240" height="144" rx="10" fill="#7fd0f0"/>'
               '<path d="M30 150 Q100 100 160 140 T270 120 V176 H30 Z" fill="#9bd37c"/>'
               '<circle cx="220" cy="70" r="20" fill="#ffd54a"/>'
               '<path d="M110 192 L96 228 H204 L190 192" fill="#6b5a4a" stroke="%s" stroke-width="8" stroke-linejoin="round"/>'
               '<circle cx="266" cy="184" r="6" fill="#ff6b5b"/>'
               '<path d="M60 8 L90 -10 M240 8 L210 -10" stroke="%s" stroke-width="6"/>'
               % (INK, INK, INK))


def fridge():  # 240 x 340: a fridge with its door left open
    return svg(240, 340,
               '<rect x="16" y="12" width="160" height="320" rx="18" fill="#f4fbff" stroke="%s" stroke-width="9"/>'
               '<rect x="30" y="28" width="132" height="288" rx="10" fill="#dff3ff"/>'
               '<path d="M30 120 H162 M30 210 H162" stroke="#a9cfe6" stroke-width="6"/>'
               '<rect x="46" y="80" width="30" height="40" rx="6" fill="#f2a07b"/>'
               '<circle cx="120" cy="100" r="18" fill="#9bd37c"/>'
               '<rect x="60" y="160" width="60" height="50" rx="8" fill="#ffe07a"/>'
               '<path d="M176 12 L232 80 V300 L176 332" fill="#e6f1f7" stroke="%s" stroke-width="9" stroke-linejoin="round"/>'
               '<path d="M212 150 V200" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
               '<path d="M40 40 Q60 20 80 40 M120 40 Q140 20 160 40" fill="none" stroke="#8fd0ff" stroke-width="6" stroke-linecap="round"/>'
               % (INK, INK, INK))


def tap():    # 260 x 240: a dripping tap over a basin
    return svg(260, 240,
               '<path d="M20 150 H240 Q236 228 130 228 Q24 228 20 150 Z" fill="#f4fbff" stroke="%s" stroke-width="9" stroke-linejoin="round"/>'
               '<path d="M60 150 V70 Q60 30 100 30 H150 Q176 30 176 60 V84" fill="none" stroke="%s" stroke-width="26" stroke-linecap="round"/>'
               '<path d="M60 150 V70 Q60 30 100 30 H150 Q176 30 176 60 V84" fill="none" stroke="#c9d6df" stroke-width="12" stroke-linecap="round"/>'
               '<rect x="86" y="8" width="50" height="16" rx="8" fill="#ff8a7a" stroke="%s" stroke-width="6"/>'
               % (INK, INK, INK) +
               m.drop(176, 118, 1.1) + m.drop(176, 160, 0.8, op=0.8) +
               '<ellipse cx="176" cy="196" rx="26" ry="7" fill="#6ec3f0" opacity="0.7"/>')


def shower():  # 220 x 340: a shower left running
    drops = "".join('<path d="M%g %g l-6 22" stroke="#6ec3f0" stroke-width="7" stroke-linecap="round"/>'
                    % (142 + 14 * (i % 5), 112 + 46 * (i // 5) + 12 * (i % 2)) for i in range(20))
    return svg(220, 340,
               '<path d="M40 12 H170 V60" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>'
               '<path d="M40 12 H170 V60" fill="none" stroke="#c9d6df" stroke-width="5" stroke-linecap="round"/>'
               '<path d="M120 60 H210 L196 96 H134 Z" fill="#c9d6df" stroke="%s" stroke-width="8" stroke-linejoin="round"/>'
               % (INK, INK) + drops +
               '<ellipse cx="110" cy="318" rx="96" ry="16" fill="#8fd0ff" opacity="0.8" stroke="%s" stroke-width="6"/>' % INK)


def charger():  # 240 x 220: a phone charger left plugged in, with no phone
    return svg(240, 220,
               '<rect x="60" y="40" width="120" height="120" rx="20" fill="#f4fbff" stroke="%s" stroke-width="9"/>'
               '<circle cx="100" cy="100" r="10" fill="%s"/><circle cx="140" cy="100" r="10" fill="%s"/>'
               '<rect x="96" y="70" width="48" height="40" rx="8" fill="#ffffff" stroke="%s" stroke-width="7"/>'
               '<path d="M120 110 C120 170 40 150 40 196 H200" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
               '<path d="M196 150 l-16 28 h18 l-14 28" fill="none" stroke="#ffb020" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>'
               % (INK, INK, INK, INK, INK) + glow(188, 176, 30, "#ffd54a"))


# ---------------------------------------------------------------- bits

def ball():   # 120 x 120: a soft beach ball
    return svg(120, 120,
               '<defs><clipPath id="b"><circle cx="60" cy="60" r="52"/></clipPath></defs>'
               '<circle cx="60" cy="60" r="52" fill="#ffffff"/>'
               '<g clip-path="url(#b)">'
               '<path d="M60 60 L0 0 H60 Z" fill="#ff7b6b"/><path d="M60 60 L120 0 V60 Z" fill="#ffd54a"/>'
               '<path d="M60 60 L120 120 H60 Z" fill="#6ec3f0"/><path d="M60 60 L0 120 V60 Z" fill="#7fbf5e"/>'
               '</g><circle cx="60" cy="60" r="12" fill="#ffffff" stroke="%s" stroke-width="5"/>'
               '<circle cx="60" cy="60" r="52" fill="none" stroke="%s" stroke-width="7"/>'
               '<ellipse cx="40" cy="34" rx="12" ry="7" fill="#ffffff" opacity="0.7"/>' % (INK, INK))


def arrow():  # 88 x 240: points up; its base is the bottom centre
    return svg(88, 240,
               '<path d="M44 6 L84 70 H60 V232 H28 V70 H4 Z" fill="#ffd54a" stroke="%s" stroke-width="7" '
               'stroke-linejoin="round" opacity="0.95"/>'
               '<path d="M38 80 V210" stroke="#fff3b0" stroke-width="7" stroke-linecap="round"/>' % INK)


def marker():  # 88 x 88: a leaf, the mascot's sprout
    return svg(88, 88,
               '<path d="M16 72 C10 36 36 12 76 12 C78 52 56 78 16 72 Z" fill="#7fbf5e" stroke="#4f8f3c" '
               'stroke-width="6" stroke-linejoin="round"/>'
               '<path d="M18 70 C34 54 48 40 66 22" fill="none" stroke="#c9ecb4" stroke-width="5" stroke-linecap="round"/>')


def finger():  # 144 x 180: a friendly hand pointing up; the tip is the top centre
    return svg(144, 180,
               '<path d="M72 6 C86 6 92 16 92 30 V84 C104 78 118 82 122 94 C134 94 140 104 138 118 '
               'V140 C138 164 118 176 94 176 H66 C44 176 30 164 24 146 L10 104 C6 92 22 84 32 94 L52 116 '
               'V30 C52 16 58 6 72 6 Z" fill="#ffe2c4" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
               '<path d="M92 84 V112 M122 94 V116" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
               '<path d="M64 22 Q72 14 80 22" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
               % (INK, INK))


def hide_one_button():  # 160 x 160: a magnifier over a lamp
    return svg(160, 160,
               '<path d="M52 30 H92 L110 86 H34 Z" fill="#ffe07a" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
               '<path d="M72 86 V120 M50 124 H94" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
               '<circle cx="100" cy="92" r="34" fill="#dff3ff" fill-opacity="0.6" stroke="%s" stroke-width="9"/>'
               '<path d="M124 118 L148 144" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
               % (INK, INK, INK, INK))


def bounce_button():  # 160 x 160: a ball hopping off a sprout
    return svg(160, 160,
               '<path d="M40 120 Q80 10 120 120" fill="none" stroke="#b58be0" stroke-width="6" stroke-dasharray="10 10" stroke-linecap="round"/>'
               '<ellipse cx="80" cy="140" rx="52" ry="12" fill="#f6a85b" stroke="%s" stroke-width="6"/>'
               '<g transform="translate(50 20) scale(0.5)">%s</g>' % (INK, ball().split("\n")[1]))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    mascot_strips(out)
    for name, fn in (("room", room), ("lamp", lamp), ("tv", tv), ("fridge", fridge), ("tap", tap),
                     ("shower", shower), ("charger", charger), ("ball", ball), ("arrow", arrow),
                     ("marker", marker), ("finger", finger), ("hide_one_button", hide_one_button),
                     ("bounce_button", bounce_button)):
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(fn())


if __name__ == "__main__":
    main()
