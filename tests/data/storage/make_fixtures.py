#!/usr/bin/env python3
"""Builds the storage fixtures from the record layout, independently of the C++
writer, so the tests compare the program's bytes with bytes made another way.
Run from this folder: python3 make_fixtures.py"""
import struct


def i16(v): return struct.pack('<h', v)
def i32(v): return struct.pack('<i', v)
def u8(v): return struct.pack('<B', v)
def f32(v): return struct.pack('<f', v)
def text(s): return i16(len(s)) + s.encode('cp1252')


def tie_end(port=0, partner=0, twin=0, ang=0.0, bend=0.0, angfixed=0, restlen=0, shrink=0,
            reserved1=0, countdown=0, reserved2=0, passive=0, nrgflash=0, memflash=0):
    b = (i16(port) + i16(partner) + u8(twin) + f32(ang) + f32(bend) + i16(angfixed) + i32(restlen) +
         i32(shrink) + i16(reserved1) + i16(countdown) + i16(reserved2) + i16(passive) + i16(nrgflash) +
         i16(memflash))
    assert len(b) == 35
    return b


# cond *.nrg 100 > start 10 1 store stop end, and one spare element after the end
DNA = [(0, 0), (4, 1), (1, 310), (0, 100), (3, 2), (4, 2), (0, 10), (0, 1), (2, 1), (4, 3), (4, 4), (0, 0)]


def record(slot, x, y, ties, specfile, sender, body, tail=True, defs=(("food", 50), ("arm", 7)), seed=0):
    b = i16(slot) + i16(0) + i16(0) + i16(0) + i32(x) + i32(y)
    b += f32(1.5 + seed) + f32(-2.25) + f32(3.0) + f32(0.5) + f32(0.25)
    ends = [tie_end() for _ in range(11)]
    for k, e in ties.items():
        ends[k] = tie_end(**e)
    b += b''.join(ends)
    b += f32(2500.0 + seed)
    assert len(b) == 425
    d = list(defs) + [("", 0)] * (50 - len(defs))
    for name, value in d:
        b += text(name) + i16(value)
    b += i16(len(defs))
    mem = [0] * 1001
    mem[1], mem[500], mem[1000] = 100, -3, 32000
    b += b''.join(i16(m) for m in mem)
    b += i16(1) + i32(len(DNA)) + i32(0) + b''.join(u8(k) + i16(v) for k, v in DNA)
    b += b''.join(i32(i * 10) for i in range(21))
    b += i16(3) + i16(4) + i16(1) + i32(77) + i32(1234) + i32(555) + i16(1) + i16(9)
    b += text(sender) + text(specfile) + i16(10)
    b += b''.join(i16(i * 5) for i in range(14)) + i32(0x00FF00)
    if tail:
        b += f32(body) + f32(0.5) + i16(0) + f32(1.5) + f32(2.5) + f32(3.5) + f32(4.5)
    return b


def settings(full=True):
    b = text("BestRob") + i16(5) + text("AutoSavedSim") + i16(10) + i16(-1)
    b += f32(0.5) + f32(0.25) + f32(0.125) + i16(0) + i16(-1) + text("") + i16(12)
    b += i16(0) + i16(-1) + i16(15) + f32(1.5) + i32(12000) + i16(18) + i32(16000) + i16(-1)
    b += i32(2100) + i16(220) + i16(23) + f32(2.0) + i32(2500) + i32(2600) + i16(-1)
    b += f32(0.75) + f32(0.0625) + f32(0.375) + f32(1.25) + f32(3.5) + i16(2) + text("opt")
    b += i16(3) + i16(-1) + i32(3700) + i32(3800) + i32(3900)
    if full:
        b += i16(-1) + i16(-1) + i16(42) + i16(-1) + f32(4.5) + f32(0.875) + i16(-1) + i16(470)
        b += i16(48) + i16(2) + f32(5.25) + i16(-1) + i16(-1)
    return b


A_TIE = dict(port=7, partner=1, twin=1, ang=0.75, bend=0.125, angfixed=-1, restlen=300, shrink=12,
             reserved1=3, countdown=20, reserved2=4, passive=0, nrgflash=-1, memflash=0)
B_TIE = dict(port=7, partner=2, twin=1, ang=-0.75, bend=-0.125, angfixed=0, restlen=300, shrink=12,
             reserved1=0, countdown=20, reserved2=0, passive=-1, nrgflash=0, memflash=-1)

with open("two_cells.zmf", "wb") as f:
    f.write(i16(2))
    f.write(record(2, 100, 200, {1: A_TIE}, "Alga_Minimalis.txt", "Friend", 1600.0))
    f.write(record(1, 300, 200, {1: B_TIE}, "Beta.txt", "", 800.0, defs=(), seed=1))

with open("old_record.zmf", "wb") as f:
    f.write(i16(1))
    f.write(record(4, 500, 600, {}, "Old.txt", "", 0.0, tail=False))

with open("settings_only.sim", "wb") as f:
    f.write(i16(0) + settings(full=True))

with open("slot7_old.sim", "wb") as f:
    f.write(i16(7) + record(7, 1000, 2000, {}, "Seven.txt", "", 1200.0) + i16(0) + settings(full=False))
