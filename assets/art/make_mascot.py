#!/usr/bin/env python3
"""Generate the mascot sprite strip SVGs and animations.json.

Every mood reuses one body drawn by `creature()`; a frame is a dict of
parameters (eyes, mouth, tint, transform, effects). Each state becomes one
SVG that is a horizontal strip of 400x400 frames, so rsvg-convert renders
the strip PNG directly.

Usage: make_mascot.py OUT_SVG_DIR OUT_JSON [OUT_APP_ICON_SVG]
"""

import json
import math
import os
import sys

F = 400            # frame size
GROUND = 384       # y the feet stand on; squash/scale pivots here
CX, CY = 200, 242  # body centre
RX, RY = 136, 122  # body radii
EYE_L, EYE_R = (152, 228), (248, 228)
MOUTH = (200, 286)

INK = "#5b3422"
BODY = "#f6a85b"
BODY_SHADE = "#e88f45"
BODY_LIGHT = "#ffd39a"
FOOT = "#e4843c"
CHEEK = "#f27e72"
EYE = "#3a2216"
LEAF = "#7fbf5e"
LEAF_DARK = "#4f8f3c"
TEAR = "#6ec3f0"
TEAR_INK = "#2f86bf"
WHITE = "#ffffff"


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(a, b))


class Ids:
    n = 0

    @classmethod
    def next(cls, base):
        cls.n += 1
        return "%s%d" % (base, cls.n)


# ---------------------------------------------------------------- face parts

def eye(c, p):
    """p: kind, open, look (dx,dy), lid (0..1 covered from top), tilt (deg), side (-1 left, 1 right)."""
    x, y = c
    kind = p.get("kind", "open")
    lx, ly = p.get("look", (0, 0))
    x += lx * 0.6
    y += ly * 0.6
    side = p["side"]
    if kind == "happy":   # ^ shape
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="9" '
                'stroke-linecap="round"/>' % (x - 22, y + 8, x, y - 22, x + 22, y + 8, EYE))
    if kind == "closed":  # peaceful u-shaped line
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="8" '
                'stroke-linecap="round"/>' % (x - 21, y, x, y + 16, x + 21, y, EYE))
    if kind == "squeeze":  # > < tightly shut
        s = -side
        return ('<path d="M%g %g L%g %g L%g %g" fill="none" stroke="%s" stroke-width="8" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
                % (x - 16 * s, y - 15, x + 14 * s, y, x - 16 * s, y + 15, EYE))
    op = p.get("open", 1.0)
    if op < 0.15:
        return ('<path d="M%g %g L%g %g" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                % (x - 21, y + 4, x + 21, y + 4, EYE))
    rx, ry = 22, 28 * op
    cy = y + (28 - ry) * 0.5   # a half-shut eye keeps its bottom edge
    hx, hy = x + lx * 0.4, cy + ly * 0.4
    out = ['<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (x, cy, rx, ry, EYE)]
    if op > 0.35:
        out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (hx - 7, hy - 9 * op, 7.5, WHITE))
        out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (hx + 8, hy + 9 * op, 3.5, WHITE))
    lid = p.get("lid", 0.0)
    if lid > 0:
        cid = Ids.next("eye")
        tilt = -p.get("tilt", 0) * side
        top = cy - ry - 4
        h = (2 * ry + 8) * lid
        out.insert(0, '<clipPath id="%s"><ellipse cx="%g" cy="%g" rx="%g" ry="%g"/></clipPath>'
                   % (cid, x, cy, rx + 1, ry + 1))
        out.append('<g clip-path="url(#%s)"><g transform="rotate(%g %g %g)">'
                   '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                   '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="7"/></g></g>'
                   % (cid, tilt, x, cy, x - 40, top - 40, 80, h + 40, p["lidcolor"],
                      x - 40, top + h, x + 40, top + h, EYE))
        # draw the lid edge also just outside the eye so the lid reads at small size
        out.append('<g transform="rotate(%g %g %g)"><path d="M%g %g L%g %g" stroke="%s" '
                   'stroke-width="7" stroke-linecap="round"/></g>'
                   % (tilt, x, cy, x - rx - 3, top + h, x + rx + 3, top + h, EYE))
    return "".join(out)


def brows(kind, lx=0):
    if not kind:
        return ""
    (xl, yl), (xr, yr) = EYE_L, EYE_R
    xl += lx * 0.6
    xr += lx * 0.6
    if kind == "angry":   # inner ends low
        segs = [(xl - 26, yl - 52, xl + 20, yl - 36), (xr + 26, yr - 52, xr - 20, yr - 36)]
    elif kind == "sad":   # inner ends high
        segs = [(xl - 24, yl - 34, xl + 18, yl - 50), (xr + 24, yr - 34, xr - 18, yr - 50)]
    elif kind == "worried":
        segs = [(xl - 22, yl - 40, xl + 18, yl - 50), (xr + 22, yr - 40, xr - 18, yr - 50)]
    elif kind == "raised":  # one up one level: puzzled
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                '<path d="M%g %g L%g %g" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                % (xl - 22, yl - 44, xl, yl - 62, xl + 22, yl - 48, INK, xr - 20, yr - 44, xr + 22, yr - 44, INK))
    else:
        return ""
    return "".join('<path d="M%g %g L%g %g" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
                   % (s + (INK,)) for s in segs)


def mouth(p):
    kind = p.get("kind", "smile")
    x, y = MOUTH
    x += p.get("dx", 0)
    w = p.get("w", 1.0)
    if kind == "smile":
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="8" '
                'stroke-linecap="round"/>' % (x - 24 * w, y - 4, x, y + 16 * w, x + 24 * w, y - 4, INK))
    if kind == "grin":    # big open D smile with tongue
        cid = Ids.next("m")
        d = "M%g %g Q%g %g %g %g Z" % (x - 36, y - 8, x, y + 62, x + 36, y - 8)
        return ('<clipPath id="%s"><path d="%s"/></clipPath>'
                '<path d="%s" fill="#8a2f2a"/>'
                '<g clip-path="url(#%s)"><ellipse cx="%g" cy="%g" rx="22" ry="14" fill="#f27b86"/></g>'
                '<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
                % (cid, d, d, cid, x, y + 30, d, INK))
    if kind == "frown":
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="8" '
                'stroke-linecap="round"/>' % (x - 22 * w, y + 12, x, y - 6, x + 22 * w, y + 12, INK))
    if kind == "wobble":  # unsure, tired wavy line
        return ('<path d="M%g %g q10 -9 20 0 t20 0 t20 0" fill="none" stroke="%s" stroke-width="7" '
                'stroke-linecap="round"/>' % (x - 30, y + 4, INK))
    if kind == "flat":
        return ('<path d="M%g %g L%g %g" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                % (x - 16 * w, y + 4, x + 16 * w, y + 4, INK))
    if kind == "o":       # yawn / surprise: open oval of size s
        s = p.get("s", 1.0)
        rx, ry = 13 + 9 * s, 10 + 26 * s
        yy = y + 4 + ry * 0.35
        return ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#8a2f2a" stroke="%s" stroke-width="7"/>'
                '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#f27b86"/>'
                % (x, yy, rx, ry, INK, x, yy + ry * 0.5, rx * 0.6, ry * 0.3))
    if kind == "teeth":   # chattering: open = teeth apart
        o = p.get("open", 0)
        h = 14 + 8 * o
        cid = Ids.next("m")
        return ('<clipPath id="%s"><rect x="%g" y="%g" width="56" height="%g" rx="9"/></clipPath>'
                '<rect x="%g" y="%g" width="56" height="%g" rx="9" fill="#8a2f2a"/>'
                '<g clip-path="url(#%s)"><rect x="%g" y="%g" width="56" height="8" fill="#fff"/>'
                '<rect x="%g" y="%g" width="56" height="8" fill="#fff"/>'
                '<path d="M%g %g v%g M%g %g v%g M%g %g v%g" stroke="#c9b8b0" stroke-width="3"/></g>'
                '<rect x="%g" y="%g" width="56" height="%g" rx="9" fill="none" stroke="%s" stroke-width="6"/>'
                % (cid, x - 28, y - 6, h, x - 28, y - 6, h, cid, x - 28, y - 6, x - 28, y - 6 + h - 8,
                   x - 14, y - 6, h, x, y - 6, h, x + 14, y - 6, h, x - 28, y - 6, h, INK))
    if kind == "tongue":  # panting, tongue out
        L = 14 + p.get("t", 0)
        return ('<path d="M%g %g Q%g %g %g %g Z" fill="#8a2f2a" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
                '<path d="M%g %g V%g A14 14 0 0 0 %g %g V%g Z" fill="#f27b86" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
                '<path d="M%g %g v%g" stroke="#d65a69" stroke-width="4" stroke-linecap="round"/>'
                % (x - 28, y - 4, x, y + 30, x + 28, y - 4, INK,
                   x - 14, y + 8, y + 8 + L, x + 14, y + 8 + L, y + 8, INK,
                   x, y + 12, L - 2))
    if kind == "puff":    # lips pressed, holding breath
        return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                % (x - 10, y + 6, x, y - 2, x + 10, y + 6, INK))
    return ""


def cheeks(p, color):
    if p is None:
        return ""
    r = p.get("r", 1.0)
    op = p.get("op", 0.75)
    color = p.get("color", color)
    out = []
    for sx in (-1, 1):
        x = CX + sx * 88 * p.get("spread", 1.0)
        y = 278
        out.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" opacity="%g"/>'
                   % (x, y, 19 * r, 12 * r, color, op))
        if p.get("lines"):  # blush hatching
            for k in (-1, 0, 1):
                out.append('<path d="M%g %g l6 -10" stroke="%s" stroke-width="3.5" stroke-linecap="round" opacity="0.8"/>'
                           % (x + k * 10 - 3, y + 5, mix(color, "#7a1f1f", 0.5)))
    return "".join(out)


def drop(x, y, s=1.0, fill=TEAR, ink=TEAR_INK, op=1.0):
    """A teardrop, tip up, centred on its round end."""
    return ('<path d="M%g %g C%g %g %g %g %g %g A%g %g 0 1 1 %g %g C%g %g %g %g %g %g Z" '
            'fill="%s" stroke="%s" stroke-width="%g" opacity="%g"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="#fff" opacity="%g"/>'
            % (x, y - 20 * s, x + 4 * s, y - 12 * s, x + 10 * s, y - 6 * s, x + 10 * s, y,
               10 * s, 10 * s, x - 10 * s, y, x - 10 * s, y - 6 * s, x - 4 * s, y - 12 * s, x, y - 20 * s,
               fill, ink, 3.5 * s, op, x - 3.5 * s, y - 1 * s, 2.6 * s, 0.85 * op))


def arm(side, angle, color, extra=""):
    """A stubby arm hinged at the body side; angle in degrees, 0 = hanging down and out."""
    x = CX + side * (RX - 12)
    y = 278
    return ('<g transform="rotate(%g %g %g)"><ellipse cx="%g" cy="%g" rx="17" ry="30" fill="%s" '
            'stroke="%s" stroke-width="6" transform="rotate(%g %g %g)"/>%s</g>'
            % (-side * angle, x, y, x + side * 10, y + 18, color, INK, -side * 28, x + side * 10, y + 18, extra))


# ---------------------------------------------------------------- the body

def creature(f):
    tint = f.get("tint")
    body = mix(BODY, tint[0], tint[1]) if tint else BODY
    shade = mix(BODY_SHADE, tint[0], tint[1]) if tint else BODY_SHADE
    light = mix(BODY_LIGHT, tint[0], tint[1] * 0.7) if tint else BODY_LIGHT
    foot = mix(FOOT, tint[0], tint[1]) if tint else FOOT
    dx, dy = f.get("dx", 0), f.get("dy", 0)
    sx, sy = f.get("sx", 1.0), f.get("sy", 1.0)
    rot = f.get("rot", 0)
    lift = f.get("lift", 0)   # feet leave the ground by this much when jumping
    bid = Ids.next("body")
    o = []
    o.append('<g transform="translate(%g %g) rotate(%g %g %g) translate(%g %g) scale(%g %g) translate(%g %g)">'
             % (dx, dy, rot, CX, GROUND, CX, GROUND, sx, sy, -CX, -GROUND))
    # feet behind body
    for fx in (CX - 58, CX + 58):
        o.append('<ellipse cx="%g" cy="%g" rx="34" ry="18" fill="%s" stroke="%s" stroke-width="7"/>'
                 % (fx, GROUND - 14 + lift * 0.3, foot, INK))
    # arms behind body edge
    arms = f.get("arms", (12, 12))
    o.append(arm(-1, arms[0], body, f.get("left_hand", "")))
    o.append(arm(1, arms[1], body, f.get("right_hand", "")))
    # sprout on the head
    sway = f.get("sprout", 0)
    top = CY - RY
    o.append('<g transform="rotate(%g %g %g)">'
             '<path d="M%g %g C%g %g %g %g %g %g" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
             '<path d="M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
             '<path d="M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
             '</g>'
             % (sway, CX, top + 8,
                CX, top + 8, CX, top - 4, CX - 3, top - 16, CX + 2, top - 28, INK,
                # right leaf
                CX + 2, top - 28, CX + 12, top - 58, CX + 44, top - 58, CX + 54, top - 46,
                CX + 44, top - 26, CX + 18, top - 20, CX + 2, top - 28, LEAF, LEAF_DARK,
                # left leaf (smaller)
                CX + 1, top - 24, CX - 8, top - 46, CX - 34, top - 48, CX - 42, top - 38,
                CX - 32, top - 20, CX - 12, top - 16, CX + 1, top - 24, LEAF, LEAF_DARK))
    # body
    o.append('<clipPath id="%s"><ellipse cx="%g" cy="%g" rx="%g" ry="%g"/></clipPath>' % (bid, CX, CY, RX, RY))
    o.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (CX, CY, RX, RY, body))
    o.append('<g clip-path="url(#%s)">'
             '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>'
             '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>'
             '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" opacity="0.9"/>'
             '</g>'
             % (bid, CX, CY + 150, RX + 40, 90, shade,
                CX, CY + 40, RX - 10, RY - 18, body,
                CX - 60, CY - 72, 38, 20, light))
    # belly spots: a little shell-like pattern that is the creature's own mark
    o.append('<g clip-path="url(#%s)" opacity="0.55">'
             '<ellipse cx="%g" cy="%g" rx="70" ry="34" fill="%s"/></g>' % (bid, CX, CY + 108, light))
    # face
    lidc = f.get("lidcolor", body)
    e = f.get("eyes", {})
    le = dict(e, side=-1, lidcolor=lidc)
    re_ = dict(e, side=1, lidcolor=lidc)
    le.update(f.get("eye_l", {}))
    re_.update(f.get("eye_r", {}))
    o.append(cheeks(f.get("cheeks", {}), CHEEK))
    o.append(eye(EYE_L, le))
    o.append(eye(EYE_R, re_))
    o.append(brows(f.get("brows"), e.get("look", (0, 0))[0]))
    o.append(mouth(f.get("mouth", {})))
    o.append(f.get("face_fx", ""))   # attached to the face: tears, sweat, scarf
    o.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="7"/>'
             % (CX, CY, RX, RY, INK))
    o.append(f.get("over_fx", ""))
    o.append('</g>')
    return "".join(o)


# ---------------------------------------------------------------- effects

def sparkle(x, y, s, color="#ffd54a", op=1.0):
    if s <= 0:
        return ""
    return ('<path d="M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" fill="%s" '
            'stroke="#c98a12" stroke-width="%g" stroke-linejoin="round" opacity="%g"/>'
            % (x, y - 22 * s, x + 4 * s, y - 4 * s, x + 22 * s, y, x + 4 * s, y + 4 * s, x, y + 22 * s,
               x - 4 * s, y + 4 * s, x - 22 * s, y, x - 4 * s, y - 4 * s, x, y - 22 * s, color, 3 * s, op))


def zee(x, y, s, op):
    if op <= 0:
        return ""
    w = 26 * s
    return ('<path d="M%g %g h%g l%g %g h%g" fill="none" stroke="#7d6fd0" stroke-width="%g" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="%g"/>'
            % (x - w / 2, y - w / 2, w, -w, w, w, 7 * s, op))


def question(x, y, s=1.0, rot=0, op=1.0):
    return ('<g transform="translate(%g %g) rotate(%g) scale(%g)" opacity="%g">'
            '<path d="M-18 -22 C-18 -46 22 -46 22 -22 C22 -6 2 -4 2 12" fill="none" stroke="%s" '
            'stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
            '<circle cx="2" cy="38" r="11" fill="%s"/>'
            '<path d="M-18 -22 C-18 -46 22 -46 22 -22 C22 -6 2 -4 2 12" fill="none" stroke="#ffcf5a" '
            'stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            '<circle cx="2" cy="38" r="5.5" fill="#ffcf5a"/></g>'
            % (x, y, rot, s, op, INK, INK))


def puff(x, y, s, op=1.0):
    if s <= 0:
        return ""
    return ('<g opacity="%g" transform="translate(%g %g) scale(%g)">'
            '<path d="M-22 8 A12 12 0 0 1 -14 -12 A15 15 0 0 1 12 -16 A13 13 0 0 1 24 6 A10 10 0 0 1 14 18 H-14 A10 10 0 0 1 -22 8 Z" '
            'fill="#fbf8f5" stroke="#8a7f78" stroke-width="5"/></g>' % (op, x, y, s))


def snowflake(x, y, s, rot=0, op=1.0):
    arms = []
    for k in range(6):
        a = math.radians(k * 60 + rot)
        ex, ey = x + math.cos(a) * 16 * s, y + math.sin(a) * 16 * s
        arms.append("M%g %g L%g %g" % (x, y, ex, ey))
        for t in (-1, 1):
            b = a + t * math.radians(40)
            mx, my = x + math.cos(a) * 10 * s, y + math.sin(a) * 10 * s
            arms.append("M%g %g L%g %g" % (mx, my, mx + math.cos(b) * 6 * s, my + math.sin(b) * 6 * s))
    d = " ".join(arms)
    return ('<path d="%s" stroke="#3f88c5" stroke-width="%g" stroke-linecap="round" opacity="%g"/>'
            '<path d="%s" stroke="#e8f6ff" stroke-width="%g" stroke-linecap="round" opacity="%g"/>'
            % (d, 7 * s, op, d, 3 * s, op))


def heat_line(x, y, phase, op=0.8):
    pts = []
    for i in range(0, 61, 5):
        pts.append("%g %g" % (x + 7 * math.sin((i / 60.0) * 2 * math.pi * 1.5 + phase), y - i))
    return ('<path d="M%s" fill="none" stroke="#f0703a" stroke-width="6" stroke-linecap="round" opacity="%g"/>'
            % (" L".join(pts), op))


def bubble(x, y, r, op=1.0):
    return ('<circle cx="%g" cy="%g" r="%g" fill="#d6f1ff" fill-opacity="0.7" stroke="#2a7fb8" stroke-width="%g" opacity="%g"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="#fff" opacity="%g"/>'
            % (x, y, r, max(2.5, r * 0.22), op, x - r * 0.35, y - r * 0.35, r * 0.25, op))


def scarf(phase):
    # wrapped band across the lower body, with a short tail hanging at the front right
    tail = ('<g transform="rotate(%g %g %g)">'
            '<path d="M%g %g L%g %g L%g %g L%g %g Z" fill="#d9485a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M%g %g L%g %g M%g %g L%g %g" stroke="#f3d9a8" stroke-width="5"/>'
            '<path d="M%g %g v8 M%g %g v8 M%g %g v8" stroke="%s" stroke-width="4" stroke-linecap="round"/></g>'
            % (phase * 3, CX + 62, 336,
               CX + 46, 334, CX + 78, 334, CX + 82, 372, CX + 50, 374, INK,
               CX + 48, 348, CX + 79, 347, CX + 49, 360, CX + 80, 359,
               CX + 56, 376, CX + 66, 375, CX + 76, 374, INK))
    band = ('<path d="M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" fill="#d9485a" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M%g %g Q%g %g %g %g" stroke="#f3d9a8" stroke-width="5" fill="none"/>'
            % (CX - 126, 306, CX, 350, CX + 126, 306, CX + 116, 340, CX, 384, CX - 116, 340, INK,
               CX - 112, 324, CX, 364, CX + 112, 324))
    return band + tail


def hand_fan(angle):
    # paper fan beside the head, its handle down in the raised right hand
    x, y = 336, 262
    ribs = "".join('<path d="M0 0 L%g %g" stroke="#d0705a" stroke-width="3"/>'
                   % (math.cos(math.radians(a)) * 52, math.sin(math.radians(a)) * 52)
                   for a in range(-140, -30, 22))
    a0, a1 = math.radians(-150), math.radians(-30)
    return ('<g transform="translate(%g %g) rotate(%g)">'
            '<path d="M0 0 L%g %g A52 52 0 0 1 %g %g Z" fill="#ffe3a3" stroke="%s" stroke-width="5" stroke-linejoin="round"/>%s'
            '<path d="M0 0 L0 26" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
            '<circle r="5" fill="%s"/></g>'
            % (x, y, angle, math.cos(a0) * 52, math.sin(a0) * 52, math.cos(a1) * 52, math.sin(a1) * 52,
               INK, ribs, INK, INK))


# ---------------------------------------------------------------- moods

def st_fine():
    base = dict(mouth={"kind": "smile"}, cheeks={})
    opens = [1.0, 1.0, 0.45, 0.0, 0.45, 1.0]
    return 120, [dict(base, eyes={"open": o}) for o in opens]


def st_happy():
    frames = []
    # squash, jump, top, fall, land, rest
    seq = [
        dict(sy=0.90, sx=1.07, dy=0, lift=0, sp=0.4),
        dict(sy=1.06, sx=0.96, dy=-26, lift=8, sp=0.8),
        dict(sy=1.02, sx=0.98, dy=-40, lift=12, sp=1.1),
        dict(sy=1.04, sx=0.97, dy=-22, lift=8, sp=0.9),
        dict(sy=0.92, sx=1.06, dy=0, lift=0, sp=0.7),
        dict(sy=1.0, sx=1.0, dy=0, lift=0, sp=0.55),
    ]
    for i, s in enumerate(seq):
        sp = s.pop("sp")
        fx = (sparkle(62, 120, sp) + sparkle(340, 96, sp * 0.8) + sparkle(356, 200, sp * 0.55)
              + sparkle(44, 222, sp * 0.5))
        frames.append(dict(s, eyes={"kind": "happy"}, mouth={"kind": "grin"},
                           cheeks={"r": 1.15, "op": 0.85}, arms=(70, 70), sprout=(-8 if i % 2 else 8),
                           fx=fx))
    frames[-1]["arms"] = (40, 40)
    frames[-1]["sprout"] = 0
    return 110, frames


def st_sad():
    frames = []
    # the left tear wells up, runs down the cheek and drips; the right one wells meanwhile
    run = [(0, 0.55), (10, 0.75), (30, 0.9), (52, 0.95), (74, 0.9), (2, 0.7)]
    for i, (ty, s) in enumerate(run):
        op = 1.0 if ty < 70 else 0.6
        tear = drop(EYE_L[0] - 16, EYE_L[1] + 30 + ty, s, op=op)
        tear += drop(EYE_R[0] + 16, EYE_R[1] + 30 + (i * 4 if i < 5 else 0), 0.45 + 0.07 * min(i, 4))
        frames.append(dict(eyes={"open": 0.95, "lid": 0.3, "tilt": -18, "look": (0, 8)},
                           brows="sad", mouth={"kind": "frown"}, cheeks={"op": 0.45},
                           sy=0.97, sx=1.02, arms=(4, 4), sprout=-22, face_fx=tear,
                           tint=("#a0a8c8", 0.18)))
    return 180, frames


def sweat(x, y, s=1.0):
    return drop(x, y, s, fill="#a9defa", ink=TEAR_INK)


def eye_bags():
    return "".join('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="#b0703f" stroke-width="5" '
                   'stroke-linecap="round" opacity="0.8"/>' % (x - 18, y + 36, x, y + 46, x + 18, y + 36)
                   for x, y in (EYE_L, EYE_R))


def st_exhausted():
    frames = []
    # mouth openings: rest, start yawn, wide, wide, closing, rest...
    yawn = [0, 0.3, 0.8, 1.0, 0.9, 0.4, 0, 0]
    sweat_y = [0, 4, 8, 12, 18, 24, 2, 0]
    for i, y in enumerate(yawn):
        eyes = {"open": 0.9, "lid": 0.52, "look": (0, 6)}
        if y > 0.7:
            eyes = {"kind": "squeeze"}
        m = {"kind": "o", "s": y} if y > 0 else {"kind": "wobble"}
        frames.append(dict(eyes=eyes, mouth=m, brows="worried" if y <= 0.7 else None,
                           cheeks={"op": 0.35}, sy=0.95 + 0.05 * y, sx=1.03 - 0.03 * y, arms=(2, 2 + 40 * y),
                           sprout=-30 + 10 * y, tint=("#c9b7a6", 0.25),
                           face_fx=eye_bags() + sweat(CX + 110, 166 + sweat_y[i], 1.25)
                           + sweat(CX - 116, 188 + sweat_y[i] * 0.6, 0.85)))
    return 160, frames


def st_sleepy():
    frames = []
    yawn = [0, 0, 0.4, 0.9, 1.0, 0.7, 0.2, 0]
    for i, y in enumerate(yawn):
        lid = 0.58 + 0.08 * (i in (1, 6, 7))
        eyes = {"open": 0.9, "lid": lid}
        if y > 0.6:
            eyes = {"kind": "squeeze"}
        m = {"kind": "o", "s": y} if y > 0.1 else {"kind": "smile", "w": 0.55}
        tilt = [-4, -7, -3, 2, 3, 1, -5, -8][i]
        frames.append(dict(eyes=eyes, mouth=m, cheeks={"op": 0.55}, rot=tilt, dy=-6,
                           sy=0.96 + 0.06 * y, sx=1.02 - 0.03 * y, arms=(6 + 70 * y, 6),
                           sprout=-20 + 14 * y,
                           fx=zee(316, 96 - 5 * i, 0.9, 0.0 if y > 0.3 else 0.8)))
    return 170, frames


def st_sleeping():
    frames = []
    n = 8
    for i in range(n):
        ph = i / n
        br = math.sin(ph * 2 * math.pi)
        zs = ""
        for k in range(3):
            t = (ph + k / 3.0) % 1.0
            zs += zee(280 + 74 * t, 156 - 136 * t + 6 * math.sin(t * 9), 0.6 + 0.5 * t,
                      min(1.0, 4 * (1 - t)) * min(1.0, 5 * t + 0.2))
        frames.append(dict(eyes={"kind": "closed"}, mouth={"kind": "smile", "w": 0.45},
                           cheeks={"op": 0.6}, sy=1.0 + 0.03 * br, sx=1.0 - 0.012 * br, arms=(4, 4),
                           sprout=-12 + 4 * br, fx=zs))
    return 250, frames


def st_wondering():
    frames = []
    looks = [(-16, -6), (-16, -6), (0, -8), (16, -6), (16, -6), (6, -10), (-6, -10), (10, -12)]
    rots = [-5, -6, 0, 5, 6, 2, -2, 4]
    qr = [-10, -14, -4, 8, 12, 4, -6, 6]
    for i, lk in enumerate(looks):
        frames.append(dict(eyes={"look": lk}, brows="raised", mouth={"kind": "wobble"} if i % 4 < 2 else {"kind": "o", "s": 0.0},
                           cheeks={"op": 0.6}, rot=rots[i], arms=(10, 12), sprout=rots[i] * 2,
                           fx=question(320, 92 + (4 if i % 2 else 0), 1.0, qr[i])))
    frames[-1]["mouth"] = {"kind": "o", "s": 0.0}
    return 200, frames


def anger_mark(x, y, s):
    # a little red cross-vein on the forehead
    d = ("M%g %g q%g %g %g %g M%g %g q%g %g %g %g M%g %g q%g %g %g %g M%g %g q%g %g %g %g"
         % (x - 4 * s, y - 14 * s, 2 * s, 8 * s, -10 * s, 10 * s,
            x + 4 * s, y - 14 * s, -2 * s, 8 * s, 10 * s, 10 * s,
            x - 4 * s, y + 14 * s, 2 * s, -8 * s, -10 * s, -10 * s,
            x + 4 * s, y + 14 * s, -2 * s, -8 * s, 10 * s, -10 * s))
    return '<path d="%s" fill="none" stroke="#c8281f" stroke-width="%g" stroke-linecap="round"/>' % (d, 6 * s)


def st_angry():
    frames = []
    shake = [-7, 7, -6, 6, -3, 0]
    ps = [0.3, 0.55, 0.8, 1.0, 0.7, 0.6]
    for i, dx in enumerate(shake):
        s = ps[i]
        # puffs shoot out of both sides of the head, the older ones further out
        fx = ""
        for k in range(2):
            t = min(1.0, s + 0.45 * k)
            if k == 1 and i == 0:
                continue
            for side in (-1, 1):
                fx += puff(CX + side * (112 + 46 * t), 146 - 62 * t, 0.5 + 0.45 * t, 1.0 - 0.35 * k)
        frames.append(dict(dx=dx, eyes={"open": 0.9, "lid": 0.3, "tilt": 22}, brows="angry",
                           mouth={"kind": "frown", "w": 1.1}, tint=("#e0453a", 0.35),
                           lidcolor=mix(BODY, "#e0453a", 0.35),
                           cheeks={"r": 1.3, "op": 0.9, "color": "#e23b34", "lines": True},
                           arms=(-10, -10), sprout=dx, fx=fx,
                           face_fx=anger_mark(CX + 62, CY - 78, 0.9 + 0.15 * (i % 2))))
    return 90, frames


def st_cold():
    frames = []
    shake = [-5, 5, -5, 5, -3, 0]
    for i, dx in enumerate(shake):
        flakes = "".join(snowflake(x, (y + 18 * i) % 150 + 30, s, 15 * i)
                         for x, y, s in ((60, 20, 0.9), (338, 80, 1.1), (30, 120, 0.7), (370, 150, 0.75)))
        frames.append(dict(dx=dx, eyes={"open": 1.0, "look": (0, 2)}, brows="worried",
                           mouth={"kind": "teeth", "open": i % 2}, tint=("#7ab8ff", 0.8),
                           cheeks={"op": 0.5, "color": "#e89aa7"}, arms=(-30, -30),
                           sprout=dx * 1.5, face_fx="", over_fx=scarf(dx * 0.5), fx=flakes))
    frames[-1]["mouth"] = {"kind": "teeth", "open": 0}
    return 90, frames


def st_hot():
    frames = []
    fan = [-22, 14, -22, 14, -22, 0]
    for i, fa in enumerate(fan):
        ph = i * 1.1
        fx = heat_line(60, 170, ph) + heat_line(92, 110, ph + 1) + heat_line(312, 110, ph + 2) + heat_line(344, 170, ph + 3)
        sw = (sweat(CX - 110, 160 + 10 * (i % 3), 0.9) + sweat(CX + 70, 140 + 8 * ((i + 1) % 3), 0.7)
              + sweat(CX + 120, 210 + 10 * ((i + 2) % 3), 0.8))
        frames.append(dict(eyes={"open": 0.9, "lid": 0.25, "tilt": -8}, brows="worried",
                           mouth={"kind": "tongue", "t": 4 * (i % 2)}, tint=("#f05a3a", 0.3),
                           lidcolor=mix(BODY, "#f05a3a", 0.3),
                           cheeks={"r": 1.25, "op": 0.95, "color": "#ef5a4a"},
                           arms=(8, 60), sprout=-12, face_fx=sw, fx=fx + hand_fan(fa)))
    return 150, frames


def st_suffocating():
    frames = []
    n = 6
    for i in range(n):
        t = i / n
        bub = ""
        # a stream leaks from the corner of the pressed lips, others drift up around the head
        for k, (bx, r) in enumerate(((226, 10), (300, 16), (112, 12), (340, 11), (70, 9), (250, 8))):
            ph = (t + k * 0.29) % 1.0
            y0 = 276 if k == 0 else 200
            y = y0 - (y0 - 20) * ph
            bub += bubble(bx + 10 * math.sin(ph * 7 + k), y, r * (0.8 + 0.6 * ph), min(1.0, 4 * (1 - ph)))
        bob = 5 * math.sin(t * 2 * math.pi)
        frames.append(dict(dy=bob, eyes={"kind": "squeeze"} if i % 3 != 2 else {"open": 1.0, "look": (0, -8)},
                           brows="worried", mouth={"kind": "puff"}, tint=("#b07ad8", 0.3),
                           cheeks={"r": 2.2, "op": 0.95, "color": "#ff9c8a", "spread": 0.86},
                           sx=1.09 + 0.02 * math.sin(t * 4 * math.pi), sy=0.94, arms=(48, 48),
                           sprout=8 * math.sin(t * 2 * math.pi), fx=bub))
    frames[-1]["eyes"] = {"kind": "squeeze"}
    return 180, frames


STATES = {
    "fine": st_fine, "happy": st_happy, "sad": st_sad, "exhausted": st_exhausted,
    "sleepy": st_sleepy, "sleeping": st_sleeping, "wondering": st_wondering, "angry": st_angry,
    "cold": st_cold, "hot": st_hot, "suffocating": st_suffocating,
}


def strip(frames):
    n = len(frames)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (F * n, F, F * n, F)]
    for i, f in enumerate(frames):
        out.append('<g transform="translate(%d 0)">' % (F * i))
        out.append(creature(f))
        out.append(f.get("fx", ""))
        out.append('</g>')
    out.append('</svg>\n')
    return "\n".join(out)


def app_icon():
    Ids.n = 0
    face = creature(dict(eyes={"open": 1.0, "look": (0, 2)}, mouth={"kind": "smile", "w": 1.1},
                         cheeks={"r": 1.1}, arms=(20, 20)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#fff3df"/><stop offset="1" stop-color="#ffd9a8"/></linearGradient></defs>\n'
            '<rect x="6" y="6" width="244" height="244" rx="56" fill="url(#bg)" stroke="%s" stroke-width="6"/>\n'
            '<g transform="translate(128 140) scale(0.66) translate(-200 -236)">%s</g>\n</svg>\n' % (INK, face))


def main():
    svg_dir, json_path = sys.argv[1], sys.argv[2]
    os.makedirs(svg_dir, exist_ok=True)
    meta = {}
    for name, fn in STATES.items():
        Ids.n = 0
        ms, frames = fn()
        assert 4 <= len(frames) <= 8, name
        with open(os.path.join(svg_dir, name + ".svg"), "w") as fh:
            fh.write(strip(frames))
        meta[name] = {"frames": len(frames), "frame_ms": ms}
    with open(json_path, "w") as fh:
        json.dump(meta, fh, indent=2)
        fh.write("\n")
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w") as fh:
            fh.write(app_icon())


if __name__ == "__main__":
    main()
