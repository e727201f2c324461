#!/usr/bin/env python3
"""Writes the application's own short sounds as 16-bit mono AIFF files.

Usage: generate-sounds.py OUTPUT_FOLDER

The sounds are synthesised here so that the project ships no recorded audio. The output is the same
on every run, byte for byte.
"""

import math
import os
import struct
import sys

SAMPLE_RATE = 44100


def extended80(value):
    """The 80-bit IEEE 754 extended float that AIFF uses for the sample rate (big-endian)."""
    if value == 0:
        return bytes(10)
    mantissa, exponent = math.frexp(value)  # value = mantissa * 2**exponent, 0.5 <= mantissa < 1
    biased = exponent - 1 + 16383
    significand = int(mantissa * (1 << 64))  # the integer bit is explicit in this format
    return struct.pack(">HQ", biased, significand)


def aiff(samples):
    frames = b"".join(struct.pack(">h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    comm = struct.pack(">hIh", 1, len(samples), 16) + extended80(SAMPLE_RATE)
    ssnd = struct.pack(">II", 0, 0) + frames
    chunks = b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", 4 + len(chunks)) + b"AIFF" + chunks


def tone(frequency, duration, decay, volume, start=0.0, overtone=0.0):
    """A struck, bell-like note: a sine with a soft attack and an exponential fade."""
    attack = 0.004
    out = []
    for n in range(int(duration * SAMPLE_RATE)):
        t = n / SAMPLE_RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        wave = math.sin(2 * math.pi * frequency * t) + overtone * math.sin(4 * math.pi * frequency * t)
        out.append(volume * envelope * wave / (1 + overtone))
    return [0.0] * int(start * SAMPLE_RATE) + out


def mix(*voices):
    length = max(len(v) for v in voices)
    return [sum(v[i] for v in voices if i < len(v)) for i in range(length)]


def fade_out(samples, seconds=0.01):
    count = int(seconds * SAMPLE_RATE)
    for i in range(count):
        samples[-1 - i] *= i / count
    return samples


def task_finished():
    # Two rising notes (E5, then A5): done, and done well.
    return fade_out(mix(tone(659.25, 0.45, 0.12, 0.45, overtone=0.25),
                        tone(880.0, 0.55, 0.16, 0.45, start=0.11, overtone=0.25)))


def grid_drop():
    # A short soft knock whose pitch falls, like something landing.
    samples = []
    duration = 0.12
    phase = 0.0
    for n in range(int(duration * SAMPLE_RATE)):
        t = n / SAMPLE_RATE
        frequency = 180 + 260 * math.exp(-t / 0.02)
        phase += 2 * math.pi * frequency / SAMPLE_RATE
        samples.append(0.6 * min(1.0, t / 0.002) * math.exp(-t / 0.03) * math.sin(phase))
    return fade_out(samples)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, samples in (("TaskFinished", task_finished()), ("GridDrop", grid_drop())):
        with open(os.path.join(folder, name + ".aiff"), "wb") as handle:
            handle.write(aiff(samples))


if __name__ == "__main__":
    main()
