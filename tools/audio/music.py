"""The music: tunes composed as note data by a seeded script, written as Standard MIDI Files
by a tiny writer of our own, and rendered by fluidsynth with Debian's FluidR3 GM soundfont.

Each piece is a cycle of bars whose last chord leads back to the first; make_library.py folds
the reverb and release tail that rings past the last bar back onto the start, so the file
loops as if it had been playing forever."""
import struct
from dataclasses import dataclass, field

import numpy as np

TICKS = 480  # per quarter note
MAJOR = [0, 2, 4, 5, 7, 9, 11]


# --- a minimal Standard MIDI File writer -----------------------------------------------------

def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(tracks):
    """tracks: lists of (tick, bytes) events; returns the bytes of a format-1 file."""
    chunks = [b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)]
    for events in tracks:
        body = bytearray()
        now = 0
        for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
            body += _varlen(tick - now) + data
            now = tick
        body += _varlen(0) + b"\xff\x2f\x00"
        chunks.append(b"MTrk" + struct.pack(">I", len(body)) + bytes(body))
    return b"".join(chunks)


@dataclass
class Part:
    channel: int
    program: int
    volume: int = 100
    pan: int = 64
    reverb: int = 50
    events: list = field(default_factory=list)

    def note(self, beat, length, pitch, velocity):
        on, off = int(beat * TICKS), int((beat + length) * TICKS) - 1
        self.events.append((on, bytes([0x90 | self.channel, pitch, velocity])))
        self.events.append((off, bytes([0x80 | self.channel, pitch, 0])))

    def track(self):
        head = [(0, bytes([0xC0 | self.channel, self.program])),
                (0, bytes([0xB0 | self.channel, 7, self.volume])),
                (0, bytes([0xB0 | self.channel, 10, self.pan])),
                (0, bytes([0xB0 | self.channel, 91, self.reverb]))]
        return head + self.events


# --- the composer ----------------------------------------------------------------------------

@dataclass
class Tune:
    name: str
    seed: int
    key: int  # MIDI note of the tonic near middle C
    tempo: float
    sections: list  # lists of scale degrees (0 = I), one chord per bar
    form: str  # e.g. "AABA"
    melody: int  # GM programs
    chords: int
    bass: int
    comp: str  # "strum", "arp" or "pad"
    drums: bool = False
    pad: int = -1  # an optional sustained pad under everything

    def beats(self):
        return 4 * sum(len(self.sections["AB".index(s)]) for s in self.form)

    def seconds(self):
        return self.beats() * 60 / self.tempo


def _scale_note(key, degree, octave=0):
    return key + 12 * (octave + degree // 7) + MAJOR[degree % 7]


RHYTHMS = [  # (beat offset, length) within a bar
    [(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)],
    [(0, 1.5), (1.5, 0.5), (2, 2)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1), (3, 1)],
    [(0, 2), (2, 1), (3, 1)],
    [(0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)],
]


def _motif(rng, chord_root, start_degree):
    """One bar of melody over a chord: chord tones on the strong beats, steps between."""
    rhythm = RHYTHMS[rng.integers(len(RHYTHMS))]
    tones = [chord_root + d for d in (0, 2, 4)]
    degree = start_degree
    notes = []
    for offset, length in rhythm:
        if offset in (0, 2):
            degree = min(tones + [t + 7 for t in tones] + [t - 7 for t in tones],
                         key=lambda t: abs(t - degree) + rng.random() * 1.5)
        else:
            degree += int(rng.choice([-1, 1, -2, 2, 0]))
        degree = int(np.clip(degree, 2, 13))
        notes.append((offset, length, degree))
    return notes, degree


def compose(tune):
    """Returns the MIDI bytes of the tune, plus one quiet controller message 5 s after the
    end so the renderer keeps going until the tail has rung out."""
    rng = np.random.default_rng(tune.seed)
    mel = Part(0, tune.melody, 110, 70, 45)
    chd = Part(1, tune.chords, 80, 50, 55)
    bas = Part(2, tune.bass, 100, 64, 30)
    drm = Part(9, 0, 70, 64, 30)
    pad = Part(3, max(tune.pad, 0), 55, 80, 80)
    # Each section's melody is composed once and repeated, with small changes, for a tune
    # that can be hummed.
    motifs = {}
    for name in "AB":
        bars = []
        degree = 7
        for root in tune.sections["AB".index(name)]:
            notes, degree = _motif(rng, root, degree)
            bars.append(notes)
        motifs[name] = bars
    # The melody sits between about D5 and E6 whatever the key.
    melody_octave = 0 if tune.key >= 62 else 1
    beat = 0
    for rep, name in enumerate(tune.form):
        chords = tune.sections["AB".index(name)]
        for bar, root in enumerate(chords):
            last = bar == len(chords) - 1
            for offset, length, degree in motifs[name][bar]:
                if rep >= 2 and rng.random() < 0.2:
                    degree += int(rng.choice([-1, 1]))
                vel = int(72 + 18 * (offset == 0) + rng.integers(-6, 6))
                mel.note(beat + offset, length * 0.95, _scale_note(tune.key, degree, melody_octave), vel)
            triad = [_scale_note(tune.key, root + d) for d in (0, 2, 4)]
            if tune.comp == "strum":
                for off, ln, v in ((0, 1.5, 62), (1.5, 0.5, 45), (2, 1.5, 58), (3.5, 0.5, 45)):
                    for i, p in enumerate(triad):
                        chd.note(beat + off + 0.015 * i, ln, p, v)
            elif tune.comp == "arp":
                order = triad + [triad[0] + 12, triad[2], triad[1], triad[0] + 12, triad[2]]
                for i, p in enumerate(order):
                    chd.note(beat + 0.5 * i, 0.9, p, 50 + 8 * (i % 4 == 0))
            else:
                for p in triad:
                    chd.note(beat, 3.9, p, 50)
            root_note = _scale_note(tune.key, root, -2 if tune.key > 58 else -1)
            bas.note(beat, 1.4, root_note, 82)
            bas.note(beat + 2, 1.0, root_note + 7, 70)
            approach = _scale_note(tune.key, chords[(bar + 1) % len(chords)] - 1, -2 if tune.key > 58 else -1)
            bas.note(beat + 3, 0.9, approach if not last else root_note + 12, 66)
            if tune.pad >= 0:
                for p in triad:
                    pad.note(beat, 4.0, p + 12, 38)
            if tune.drums:
                for i in range(8):
                    drm.note(beat + 0.5 * i, 0.25, 42, 34 + 10 * (i % 2 == 0) + int(rng.integers(0, 6)))
                drm.note(beat + 1, 0.25, 37, 48)
                drm.note(beat + 3, 0.25, 37, 48)
                drm.note(beat, 0.25, 36, 52)
            beat += 4
    tempo = struct.pack(">I", int(60_000_000 / tune.tempo))[1:]
    conductor = [(0, b"\xff\x51\x03" + tempo), (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    end = int((beat + 5 * tune.tempo / 60) * TICKS)
    conductor.append((end, bytes([0xB0 | 15, 7, 0])))
    parts = [mel, chd, bas] + ([drm] if tune.drums else []) + ([pad] if tune.pad >= 0 else [])
    return midi_file([conductor] + [p.track() for p in parts])


A1 = [0, 5, 3, 4, 0, 5, 1, 4]
B1 = [3, 4, 2, 5, 1, 4, 0, 4]
TUNES = {
    # A bright morning in the kitchen: marimba over a nylon guitar, soft brushes.
    "MusicTracks_1": Tune("Sunny counter", 11, 65, 104, [A1, B1], "AABA", 12, 24, 32, "strum", True),
    # Slow and warm: vibraphone and electric piano, like a pot on a low flame.
    "MusicTracks_2": Tune("Low simmer", 23, 60, 92, [[0, 3, 0, 4, 5, 3, 1, 4], [3, 0, 3, 4, 2, 5, 1, 4]],
                          "ABA", 11, 4, 33, "arp"),
    # Busy and playful: pizzicato strings and piano with a light beat.
    "MusicTracks_3": Tune("Pantry pizzicato", 37, 67, 112, [[0, 4, 5, 3, 0, 4, 3, 4], B1], "AABA", 45, 0, 32,
                          "strum", True),
    # Airy: flute over harp arpeggios and a string pad.
    "MusicTracks_4": Tune("Herb garden", 41, 62, 100, [A1, [3, 0, 3, 4, 5, 1, 3, 4]], "ABA", 73, 46, 33,
                          "arp", False, 48),
    # The menu: a gentle celesta and piano lullaby over strings.
    "MenuMusic": Tune("Welcome table", 53, 58, 88, [[0, 3, 4, 0, 5, 1, 3, 4], [3, 4, 0, 5, 1, 4, 3, 4]],
                      "AB", 8, 0, 32, "arp", False, 48),
}
