#!/usr/bin/env python3
# make_sounds.py: synthesises drennik's four sounds (soft bells in D minor, a dull bump) as Ogg Vorbis.
#
#   tools/media/make_sounds.py [OUTDIR]     (default: data/ beside this tools/ folder)
#
# Only the standard library and oggenc (vorbis-tools). No dither, no clock, a fixed noise seed and a
# fixed Ogg serial number: running it again on the same machine writes the same bytes.
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050  # the mixer's own rate, so nothing is resampled at play time
SERIAL = {"drennik_title8": 80801, "failed": 80802, "passed": 80803, "collision2": 80804}


def hz(name):
    """Equal-tempered frequency of a note name such as 'D4', 'F#5' or 'Bb3' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        steps, rest = steps + 1, rest[1:]
    elif rest[0] == "b":
        steps, rest = steps - 1, rest[1:]
    return 440.0 * 2.0 ** ((steps + 12 * (int(rest) - 4)) / 12.0)


class Track:
    """A stereo float buffer of fixed length that voices are added into."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n

    def add(self, start, samples, pan):
        """Adds a mono voice at start seconds, pan from -1 (left) to 1 (right), equal power."""
        angle = (pan + 1.0) * math.pi / 4.0
        gl, gr = math.cos(angle), math.sin(angle)
        offset = int(round(start * RATE))
        for i, v in enumerate(samples):
            j = offset + i
            if j >= self.n:
                break
            self.left[j] += v * gl
            self.right[j] += v * gr


def attack(i, ramp):
    """Half-cosine rise over ramp samples: no step at a note's start, so no click."""
    return 0.5 - 0.5 * math.cos(math.pi * i / ramp) if i < ramp else 1.0


# A soft glass bell: a strong fundamental, a quiet octave and twelfth, a faint inharmonic shimmer and a
# hum an octave below. Higher partials die sooner, as they do on a struck bell.
BELL = [(1.0, 1.0, 1.0), (2.0, 0.30, 0.55), (3.0, 0.10, 0.30), (4.07, 0.05, 0.18), (0.5, 0.12, 1.3)]
# The darker bell of the failure phrase: almost no upper partials.
DARK_BELL = [(1.0, 1.0, 1.0), (2.0, 0.18, 0.5), (3.0, 0.04, 0.25), (0.5, 0.2, 1.4)]


def bell(freq, seconds, decay, amp, partials=BELL, detune=0.0):
    out = []
    ramp = int(0.006 * RATE)
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = 0.0
        for ratio, level, life in partials:
            f = freq * ratio + detune
            if f >= RATE / 2 * 0.9:
                continue
            v += level * math.exp(-t / (decay * life)) * math.sin(2 * math.pi * f * t)
        out.append(amp * attack(i, ramp) * v)
    return out


def drone(freqs, seconds, amp, rise):
    """Slowly breathing sine pad that swells in over rise seconds."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        swell = 0.5 - 0.5 * math.cos(math.pi * min(t / rise, 1.0))
        breath = 0.8 + 0.2 * math.sin(2 * math.pi * 0.35 * t)
        v = sum(math.sin(2 * math.pi * f * t + k) / (k + 1) for k, f in enumerate(freqs))
        out.append(amp * swell * breath * v)
    return out


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for v in samples:
        y += a * (v - y)
        out.append(y)
    return out


def reverb(samples, wet, spread):
    """A small Schroeder room: four damped combs in parallel, two allpasses in series."""
    combs = [int(d * spread) for d in (557, 593, 641, 677)]
    allpasses = [int(d * spread) for d in (277, 111)]
    out = [0.0] * len(samples)
    for delay in combs:
        line, pos, store = [0.0] * delay, 0, 0.0
        for i, v in enumerate(samples):
            y = line[pos]
            store = y * 0.6 + store * 0.4
            line[pos] = v + store * 0.78
            pos = (pos + 1) % delay
            out[i] += y * 0.25
    for delay in allpasses:
        line, pos = [0.0] * delay, 0
        for i, v in enumerate(out):
            b = line[pos]
            line[pos] = v + b * 0.5
            out[i] = b - v
            pos = (pos + 1) % delay
    return [d * (1.0 - wet) + r * wet for d, r in zip(samples, out)]


def finish(track, peak_db, fade_in, fade_out, wet=0.0):
    """Room, edge fades and peak normalisation; returns 16-bit stereo frames."""
    left, right = track.left, track.right
    if wet > 0:
        left, right = reverb(left, wet, 1.0), reverb(right, wet, 1.07)
    n = track.n
    fin, fout = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(n):
        g = 1.0
        if i < fin:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / fin)
        if i >= n - fout:
            g *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - fout)) / fout)
        left[i] *= g
        right[i] *= g
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = 10 ** (peak_db / 20.0) / peak
    frames = bytearray()
    for a, b in zip(left, right):
        frames += struct.pack("<hh", int(round(a * scale * 32767)), int(round(b * scale * 32767)))
    return bytes(frames)


def title():
    # Slow arpeggio up through D minor to the ninth, an answer back down, then a ringing D chord
    # over a breathing low D and A.
    t = Track(5.0)
    t.add(0.0, drone([hz("D2"), hz("A2")], 5.0, 0.22, 1.5), 0.0)
    notes = [(0.05, "D4", 0.80, -0.4), (0.50, "A4", 0.70, 0.3), (0.95, "E5", 0.55, -0.2),
             (1.40, "F5", 0.55, 0.45), (2.05, "C5", 0.50, -0.35), (2.50, "A4", 0.55, 0.2)]
    for start, name, amp, pan in notes:
        t.add(start, bell(hz(name), 5.0 - start, 0.9, amp, detune=0.4 * pan), pan)
    for name, amp, pan in [("D4", 0.55, -0.25), ("A4", 0.40, 0.25), ("D5", 0.30, 0.0)]:
        t.add(3.10, bell(hz(name), 1.9, 1.1, amp), pan)
    return finish(t, -3.0, 0.005, 0.6, wet=0.32)


def failed():
    # Falling from the fifth to the low fifth, the last note dark and long.
    t = Track(2.0)
    notes = [(0.02, "A4", 0.70, 0.3), (0.36, "F4", 0.70, -0.2), (0.70, "D4", 0.75, 0.15)]
    for start, name, amp, pan in notes:
        t.add(start, bell(hz(name), 2.0 - start, 0.55, amp, DARK_BELL), pan)
    t.add(1.04, bell(hz("A3"), 0.96, 0.8, 0.85, DARK_BELL), 0.0)
    t.add(1.04, bell(hz("D3"), 0.96, 0.9, 0.45, DARK_BELL), -0.1)
    return finish(t, -3.0, 0.005, 0.35, wet=0.3)


def passed():
    # Rising through D minor to the octave, with the fifth above shimmering on top.
    t = Track(2.0)
    notes = [(0.02, "D4", 0.65, -0.3), (0.28, "F4", 0.62, 0.1), (0.54, "A4", 0.60, -0.1)]
    for start, name, amp, pan in notes:
        t.add(start, bell(hz(name), 2.0 - start, 0.6, amp), pan)
    t.add(0.80, bell(hz("D5"), 1.2, 0.8, 0.65), 0.2)
    t.add(0.86, bell(hz("A5"), 1.14, 0.6, 0.30), -0.2)
    return finish(t, -3.0, 0.005, 0.35, wet=0.3)


def collision():
    # A dull thud: a sine that drops an octave from D3 to D2, a muffled puff of noise for the contact,
    # all gone in a fifth of a second. It starts after a few silent milliseconds: the encoder smears a
    # sharp onset backwards, and at the very first sample that would be a click.
    t = Track(0.2)
    lead = 0.006
    n = t.n - int(lead * RATE)
    thud, phase = [], 0.0
    for i in range(n):
        s = i / RATE
        f = hz("D2") * (1.0 + math.exp(-s / 0.025))
        phase += 2 * math.pi * f / RATE
        # A little of the octave above carries the knock on small speakers that lose the low D.
        body = math.sin(phase) + 0.35 * math.exp(-s / 0.02) * math.sin(2 * phase)
        thud.append(attack(i, int(0.004 * RATE)) * math.exp(-s / 0.05) * body)
    seed, noise = 20121, []
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF  # fixed-seed LCG: the same puff every run
        noise.append((seed / 0x3FFFFFFF - 1.0) * math.exp(-(i / RATE) / 0.012) * attack(i, int(0.004 * RATE)))
    puff = lowpass(lowpass(noise, 500.0), 500.0)
    t.add(lead, thud, 0.0)
    t.add(lead, [3.0 * v for v in puff], 0.0)
    return finish(t, -6.0, 0.003, 0.03)


def encode(name, frames, outdir, work):
    wav = os.path.join(work, name + ".wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    ogg = os.path.join(outdir, name + ".ogg")
    subprocess.run(["oggenc", "--quiet", "-q", "3", "--serial", str(SERIAL[name]), "-o", ogg, wav],
                   check=True)
    print(ogg, os.path.getsize(ogg), "bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "data"))
    os.makedirs(outdir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="drennik_sounds_")
    try:
        for name, make in [("drennik_title8", title), ("failed", failed), ("passed", passed),
                           ("collision2", collision)]:
            encode(name, make(), outdir, work)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
