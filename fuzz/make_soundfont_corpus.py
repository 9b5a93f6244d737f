#!/usr/bin/env python3
"""Writes small soundfont seeds into fuzz/corpus/soundfont: a layered font
with global zones and modulators, one whose sdta has an odd size (as
MuseScore General's), a stereo pair and a recording long enough to be cut,
and damaged ones. Run from anywhere. The seed sf3_sine, an SF3 whose sample
is Ogg Vorbis, is the tests' tiny font written with ogg on
(WriteTinySoundFont); it is kept as it is."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "soundfont")


def chunk(cid, body, pad=True):
    out = cid + struct.pack("<I", len(body)) + body
    return out + b"\0" if pad and len(body) % 2 else out


def lst(kind, body, pad=True):
    return chunk(b"LIST", kind + body, pad)


def name(s):
    return s.ljust(20, b"\0")[:20]


def level(headers, preset):
    """headers: [(name, [([(oper, amount)], n_mods)])] -> header, bag, mod, gen bytes."""
    hdr = bag = mod = gen = b""
    bags = gens = mods = 0
    for hname, zones in headers + [(b"EOP" if preset else b"EOI", [])]:
        if preset:
            hdr += name(hname) + struct.pack("<HHHIII", 0, 0, bags, 0, 0, 0)
        else:
            hdr += name(hname) + struct.pack("<H", bags)
        for gs, nm in zones:
            bag += struct.pack("<HH", gens, mods)
            bags += 1
            for o, a in gs:
                gen += struct.pack("<HH", o, a)
                gens += 1
            mod += b"\x01\x02" * 5 * nm
            mods += nm
    return hdr, bag + struct.pack("<HH", gens, mods), mod + b"\0" * 10, gen + b"\0" * 4


def sample(n, start, end, rate=44100, link=0, kind=1):
    return name(n) + struct.pack("<IIIIIBbHH", start, end, start, end, rate, 60, 0, link, kind)


def font(presets, instruments, sdta_size=8, pad=True, samples=None, smpl=None):
    ph, pb, pm, pg = level(presets, True)
    ih, ib, im, ig = level(instruments, False)
    shdr = b"".join(samples or [sample(b"S", 0, 4)]) + b"\0" * 46
    pdta = b"".join(chunk(c, b) for c, b in [(b"phdr", ph), (b"pbag", pb), (b"pmod", pm), (b"pgen", pg), (b"inst", ih),
                                             (b"ibag", ib), (b"imod", im), (b"igen", ig), (b"shdr", shdr)])
    info = chunk(b"ifil", struct.pack("<HH", 2, 4))
    sdta = chunk(b"smpl", smpl if smpl is not None else bytes(range(sdta_size)), pad)
    body = lst(b"INFO", info) + lst(b"sdta", sdta, pad) + lst(b"pdta", pdta)
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"sfbk" + body


def vel(lo, hi):
    return (44, lo | hi << 8)


LAYERED = font(
    [(b"Piano", [([(52, 5)], 1), ([vel(0, 63), (41, 0)], 1), ([(43, 127 << 8), vel(64, 127), (41, 1)], 0)]),
     (b"Organ", [([vel(0, 10), (41, 2)], 0), ([(41, 2)], 0)])],
    [(b"Soft", [([vel(0, 63), (53, 0)], 0)]),
     (b"Loud", [([vel(100, 127)], 0), ([(43, 63 << 8), (53, 0)], 0), ([vel(120, 127), (53, 0)], 2)])])


# Left and right sides of 100 frames each, and 4 s at 8 kHz.
PAIR_AND_LONG = font(
    [(b"Piano", [([(41, 0)], 0)])],
    [(b"Piano", [([(17, 0x10000 - 500), (53, 0)], 0), ([(17, 500), (53, 1)], 0), ([(54, 1), (53, 2)], 0)])],
    samples=[sample(b"L", 0, 100, 8000, 1, 4), sample(b"R", 146, 246, 8000, 0, 2), sample(b"Long", 292, 32292, 8000)],
    smpl=struct.pack("<h", 1000) * 146 + struct.pack("<h", -3000) * 146 + struct.pack("<h", 500) * 32046)


def patched(data, at, fmt, value):
    b = bytearray(data)
    struct.pack_into(fmt, b, at, value)
    return bytes(b)


def main():
    os.makedirs(HERE, exist_ok=True)
    phdr = LAYERED.index(b"phdr") + 8
    pbag = LAYERED.index(b"pbag") + 8
    seeds = {
        "layered": LAYERED,
        "pair_and_long": PAIR_AND_LONG,
        "odd_sdta": font([(b"P", [([(41, 0)], 0)])], [(b"I", [([(53, 0)], 0)])], sdta_size=7, pad=False),
        "no_presets": font([], []),
        "truncated": LAYERED[:-30],
        "hostile_phdr_count": patched(LAYERED, phdr - 4, "<I", 0x7FFFFFFE),
        "hostile_bags_backwards": patched(LAYERED, phdr + 2 * 38 + 24, "<H", 1),
        "hostile_gen_index": patched(LAYERED, pbag + 5 * 4, "<H", 0xFFFF),
        "hostile_list_size": patched(LAYERED, 16, "<I", 0xFFFFFFF0),
    }
    for n, data in seeds.items():
        with open(os.path.join(HERE, n), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
