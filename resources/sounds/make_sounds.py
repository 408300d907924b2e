#!/usr/bin/env python3
"""Generates the alert sounds of the program's "Sound" folder: msg.wav, the two falling
tones of a blocked connection (8-bit mono PCM, 11025 Hz).

    make_sounds.py [output folder]   writes the sounds (default: beside it)
    make_sounds.py --check [folder]  fails when the folder's sounds differ from what it makes
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 11025


def tones(parts):
    samples = bytearray()
    for frequency, seconds in parts:
        count = int(RATE * seconds)
        for i in range(count):
            # A short fade at both ends keeps the tone from clicking.
            envelope = min(1.0, i / 200.0, (count - i) / 400.0)
            value = math.sin(2 * math.pi * frequency * i / RATE) * envelope * 0.6
            samples.append(128 + int(round(value * 127)))
    return bytes(samples)


def wave(samples):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


SOUNDS = {"msg.wav": [(988, 0.12), (740, 0.22)]}


if __name__ == "__main__":
    check = len(sys.argv) > 1 and sys.argv[1] == "--check"
    rest = sys.argv[2:] if check else sys.argv[1:]
    folder = rest[0] if rest else HERE
    differing = []
    for name, parts in SOUNDS.items():
        data = wave(tones(parts))
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as existing:
                    same = existing.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(name)
        else:
            with open(path, "wb") as out:
                out.write(data)
    for name in differing:
        print("%s differs from what make_sounds.py makes" % name)
    sys.exit(1 if differing else 0)
