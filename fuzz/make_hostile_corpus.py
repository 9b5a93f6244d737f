#!/usr/bin/env python3
"""Writes the hostile data files into fuzz/corpus as small seeds: counts and
sizes beyond the loaders' limits, bombs that inflate far beyond their size,
damaged checksums, notes no MIDI port takes. Run from anywhere; it rewrites
only the files named hostile_*."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
I32_MAX = 2**31 - 1


def i32(*vs):
    return b"".join(struct.pack("<i", v) for v in vs)


def f64(v):
    return struct.pack("<d", v)


def text(b):
    return i32(len(b)) + b


def menu(length=30, title=b"t", chords=((60, 64, 67),), name=b"A"):
    out = i32(length) + text(title) + i32(len(chords))
    for c in chords:
        out += i32(len(c), *c) + text(name)
    return out


def run(m=None, questions=()):
    m = m if m is not None else menu(len(questions))
    return f64(41000.5) + i32(len(questions)) + b"".join(i32(c, a) for c, a in questions) + m


def z(raw):
    return zlib.compress(raw, 6)


def wrong_adler(raw):
    f = bytearray(z(raw))
    f[-1] ^= 0x01
    return bytes(f)


def flipped_inside(raw, at):
    """raw with one byte changed, but the Adler-32 of raw: a bit flipped on disk."""
    changed = bytearray(raw)
    changed[at] ^= 0x01
    f = bytearray(zlib.compress(bytes(changed), 6))
    f[-4:] = struct.pack(">I", zlib.adler32(raw))
    return bytes(f)


def write(folder, name, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "hostile_" + name), "wb") as f:
        f.write(data)


empty_run = run(menu(0, b"", ()))
good_run = run(questions=((0, 0), (0, -1)))
good_menus = i32(2) + menu() + menu(5, b"x" * 40, ((48,), (127, 0)), b"B")
good_records = i32(2) + good_run + good_run

menus_file = {
    "questions_100000000": z(i32(1) + menu(100_000_000)),
    "questions_int32_max": z(i32(1) + menu(I32_MAX)),
    "questions_100001": z(i32(1) + menu(100_001)),
    "menus_int32_max": z(i32(I32_MAX) + menu()),
    "menus_10001": z(i32(10_001) + menu()),
    "chords_10001": z(i32(1) + i32(30) + text(b"t") + i32(10_001) + i32(0) + text(b"")),
    "notes_4097": z(i32(1) + i32(30) + text(b"t") + i32(1) + i32(4097) + i32(60) * 8),
    "title_2gib": z(i32(1) + i32(30) + i32(I32_MAX) + b"a" * 16),
    "title_1mib_plus_1": z(i32(1) + i32(30) + i32(2**20 + 1) + b"a" * 16),
    "note_200": z(i32(1) + menu(chords=((200, 64),))),
    "wrong_adler": wrong_adler(good_menus),
    "flipped_in_entry": flipped_inside(good_menus, len(good_menus) - 1),
    "trailing_beyond_1mib": z(good_menus + bytes(2**20 + 1)),
    "trailing_1mib": z(good_menus + bytes(2**20)),
}
records_file = {
    "runs_int32_max": z(i32(I32_MAX) + empty_run),
    "runs_1000001": z(i32(1_000_001) + empty_run * 64),
    "empty_runs_bomb": z(i32(1_000_000) + empty_run * 256),
    "questions_int32_max": z(i32(1) + f64(1.0) + i32(I32_MAX) + bytes(64)),
    "questions_100001": z(i32(1) + f64(1.0) + i32(100_001) + bytes(64)),
    "wrong_adler": wrong_adler(good_records),
    "flipped_in_entry": flipped_inside(good_records, 4 + 8 + 4 + 4),  # the first answer
    "trailing_beyond_1mib": z(good_records + bytes(2**20 + 1)),
    "note_200": z(i32(1) + run(menu(1, chords=((200,),)), ((0, 0),))),
}
menu_stream = {k: zlib.decompress(v)[4:] for k, v in menus_file.items() if k.startswith(("questions", "chords", "notes", "title", "note_"))}
record_stream = {k: zlib.decompress(v)[4 + 8:] for k, v in records_file.items() if k.startswith("questions")}
menu_text = {
    "note_200": "t\x0030\x00200, 64 : たかい\n60, 64, 67 : ドミソ".encode(),
    "note_128": "t\x0030\x0060, 128 : x".encode(),
    "count_100001": "t\x00100001\x0060, 64 : x".encode(),
    "count_100000_notes_0_127": "t\x00100000\x000, 127 : ends".encode(),
}
for folder, files in (("menus_file", menus_file), ("records_file", records_file), ("menu_stream", menu_stream),
                      ("record_stream", record_stream), ("menu_text", menu_text)):
    for name, data in files.items():
        write(folder, name, data)
