"""The three music tracks: small chiptune arrangements (lead, bass, chords, drums).

A track is a tempo, a chord per bar and a melody written bar by bar as
"note:beats" words ("r" is a rest). The tempo is chosen so one beat is a whole
number of samples; notes are mixed into a circular buffer exactly as long as
the bars, so a note that rings past the end sounds at the start and the loop
point cannot click.
"""

import numpy as np

CHORDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10),
}
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    semis = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semis


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def parse_chord(text):
    root = text[0]
    rest = text[1:]
    if rest and rest[0] in "#b":
        root += rest[0]
        rest = rest[1:]
    return midi_of(root + "3"), CHORDS[rest]


TRACKS = {
    "Gameplay": {
        "bpm": 140, "drums": "full", "lead_duty": 0.25,
        "chords": ["C", "Am", "F", "G", "C", "Am", "F", "G",
                   "F", "G", "Em", "Am", "F", "G", "C", "C",
                   "Am", "F", "G", "G"],
        "melody": [
            "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1", "A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1",
            "F5:.5 A5:.5 C6:1 A5:.5 C6:.5 F6:1", "D6:1 B5:.5 G5:.5 D5:2",
            "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1", "A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1",
            "F5:.5 A5:.5 C6:1 A5:.5 C6:.5 F6:1", "D6:.5 E6:.5 D6:.5 B5:.5 G5:2",
            "A5:1 C6:.5 A5:.5 F5:2", "G5:1 B5:.5 D6:.5 G6:2",
            "E6:.5 D6:.5 B5:.5 G5:.5 E5:2", "A5:.5 B5:.5 C6:.5 E6:.5 A6:2",
            "A5:1 C6:.5 A5:.5 F5:2", "G5:1 B5:.5 D6:.5 G6:2",
            "E6:1 G6:1 C6:1 E6:1", "C6:3 r:1",
            "A5:.5 B5:.5 C6:.5 A5:.5 E5:2", "F5:.5 G5:.5 A5:.5 C6:.5 F6:2",
            "G5:.5 A5:.5 B5:.5 D6:.5 G6:1 F6:1", "E6:.5 D6:.5 B5:.5 G5:.5 D5:1 G4:1",
        ],
    },
    "TitleAndMenu": {
        "bpm": 120, "drums": "light", "lead_duty": 0.5,
        "chords": ["G", "D", "Em", "C", "G", "D", "C", "D",
                   "Em", "C", "G", "D", "C", "D", "G", "G"],
        "melody": [
            "B4:1 D5:1 G5:1.5 F#5:.5", "A5:1 F#5:1 D5:2", "E5:1 G5:1 B5:1.5 A5:.5", "G5:1 E5:1 C5:2",
            "B4:1 D5:1 G5:1.5 F#5:.5", "A5:1 F#5:1 D5:1 A5:1", "G5:.5 A5:.5 B5:1 C6:1 E5:1", "D5:1 E5:1 F#5:2",
            "G5:1 B5:1 E5:2", "C6:1 B5:.5 A5:.5 E5:2", "D5:1 G5:1 B5:1.5 A5:.5", "F#5:1 A5:1 D6:2",
            "E5:.5 F#5:.5 G5:1 C6:1 B5:.5 A5:.5", "A5:1 D6:1 F#5:2", "G5:1 D5:.5 G5:.5 B5:1 D6:1", "G5:3 r:1",
        ],
    },
    "ScoreAndSlotMachine": {
        "bpm": 105, "drums": "swing", "lead_duty": 0.125,
        "chords": ["F", "Dm", "Gm", "C", "F", "Dm", "Gm", "C",
                   "Bb", "C", "Am", "Dm", "Gm", "C7"],
        "melody": [
            "A5:1 C6:1 F6:1 E6:.5 D6:.5", "D6:1 A5:1 F5:2", "Bb5:1 D6:1 G6:1 F6:.5 E6:.5", "E6:1 C6:1 G5:2",
            "A5:.5 Bb5:.5 C6:1 F6:1 A6:1", "G6:1 F6:.5 D6:.5 A5:2", "G5:1 Bb5:1 D6:1 C6:1", "C6:2 E6:2",
            "D6:1 F6:1 Bb5:2", "E6:1 G6:1 C6:2", "C6:1 E6:1 A5:2", "A5:1 D6:1 F6:2",
            "G5:.5 A5:.5 Bb5:.5 D6:.5 G6:2", "C6:.5 D6:.5 E6:.5 G6:.5 C7:1 r:1",
        ],
    },
}


def _env(n, rate, attack, release, sustain_level=1.0, decay=None):
    a = max(1, min(int(attack * rate), n))
    r = max(1, min(int(release * rate), n - a)) if n > a else 0
    body = n - a - r
    parts = [np.linspace(0.0, 1.0, a, endpoint=False)]
    if body > 0:
        if decay:
            parts.append(sustain_level + (1 - sustain_level) * np.exp(-np.arange(body) / (decay * rate)))
        else:
            parts.append(np.full(body, sustain_level))
    last = parts[-1][-1] if body > 0 else 1.0
    if r:
        parts.append(np.linspace(last, 0.0, r))
    return np.concatenate(parts)[:n]


def _pulse(freq, n, rate, duty):
    ph = (freq * np.arange(n) / rate) % 1.0
    return np.where(ph < duty, 1.0, -1.0) - (2 * duty - 1)


def _triangle(freq, n, rate):
    ph = (freq * np.arange(n) / rate) % 1.0
    return 4.0 * np.abs(ph - 0.5) - 1.0


def _mix(buf, sound, start):
    """Adds sound at start, wrapping around the end of the loop."""
    n = len(buf)
    start %= n
    first = min(len(sound), n - start)
    buf[start:start + first] += sound[:first]
    rest = sound[first:]
    while len(rest):
        chunk = rest[:n]
        buf[:len(chunk)] += chunk
        rest = rest[n:]


def _lead(freq, seconds, rate, duty):
    n = int(seconds * rate)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * np.arange(n) / rate) * np.linspace(0, 1, n)
    ph = np.cumsum(freq * vib) / rate % 1.0
    tone = np.where(ph < duty, 1.0, -1.0) - (2 * duty - 1)
    tone = 0.7 * tone + 0.3 * _triangle(freq * 2, n, rate)
    return tone * _env(n, rate, 0.004, min(0.06, seconds * 0.3), 0.7, decay=0.12)


def _kick(rate):
    n = int(0.18 * rate)
    f = 120 * (40 / 120) ** np.linspace(0, 1, n)
    return np.sin(2 * np.pi * np.cumsum(f) / rate) * np.exp(-np.arange(n) / (0.05 * rate))


def _snare(rate, rng):
    n = int(0.14 * rate)
    body = np.sin(2 * np.pi * 190 * np.arange(n) / rate) * np.exp(-np.arange(n) / (0.03 * rate))
    hiss = rng.uniform(-1, 1, n) * np.exp(-np.arange(n) / (0.045 * rate))
    return 0.5 * body + 0.6 * hiss


def _hat(rate, rng):
    n = int(0.04 * rate)
    x = rng.uniform(-1, 1, n)
    x = np.diff(np.concatenate([[0.0], x]))  # tilt towards the highs
    return x * np.exp(-np.arange(n) / (0.01 * rate))


def _parse_bar(text):
    notes = []
    at = 0.0
    for word in text.split():
        name, beats = word.split(":")
        beats = float(beats)
        if name != "r":
            notes.append((at, midi_of(name), beats))
        at += beats
    return notes, at


def render(name, rate):
    track = TRACKS[name]
    bpm = track["bpm"]
    beat = rate * 60 // bpm
    if beat * bpm != rate * 60:
        raise ValueError(f"{name}: {bpm} bpm is not a whole number of samples per beat")
    bars = len(track["chords"])
    if len(track["melody"]) != bars:
        raise ValueError(f"{name}: {len(track['melody'])} melody bars for {bars} chord bars")
    length = bars * 4 * beat
    rng = np.random.default_rng(sum(map(ord, name)))
    lead = np.zeros(length)
    bass = np.zeros(length)
    chords = np.zeros(length)
    drums = np.zeros(length)
    sec_per_beat = 60.0 / bpm
    swing = track["drums"] == "swing"
    kick, snare = _kick(rate), _snare(rate, rng)

    for bar, (chord_text, melody_text) in enumerate(zip(track["chords"], track["melody"])):
        bar_start = bar * 4 * beat
        notes, total = _parse_bar(melody_text)
        if abs(total - 4.0) > 1e-9:
            raise ValueError(f"{name}: melody bar {bar + 1} lasts {total} beats")
        for at, midi, beats in notes:
            start = bar_start + int(round(at * beat))
            _mix(lead, _lead(hz(midi), beats * sec_per_beat * 0.95, rate, track["lead_duty"]), start)
        root, intervals = parse_chord(chord_text)
        # Bass: root and octave on the eighths, a fifth on the last one.
        for eighth in range(8):
            offset = eighth * beat // 2
            if swing and eighth % 2:
                offset += beat // 6
            midi = root - 12 + (12 if eighth % 2 else 0)
            if eighth == 7:
                midi = root - 12 + 7
            n = int(sec_per_beat * 0.45 * rate)
            tone = _triangle(hz(midi), n, rate) * _env(n, rate, 0.003, 0.03)
            _mix(bass, tone, bar_start + offset)
        # Chords: short stabs on the off-beats.
        for b in range(4):
            offset = b * beat + beat // 2 + (beat // 6 if swing else 0)
            n = int(sec_per_beat * 0.3 * rate)
            stab = sum(_pulse(hz(root + 12 + i), n, rate, 0.5) for i in intervals) / len(intervals)
            _mix(chords, stab * _env(n, rate, 0.003, 0.04, 0.6, decay=0.05), bar_start + offset)
        # Sparkle: chord tones in sixteenths, from the second half of the loop on.
        if bar >= bars // 2:
            tones = [root + 24 + i for i in intervals]
            for k in range(16):
                offset = k * beat // 4
                n = int(sec_per_beat * 0.2 * rate)
                tone = _triangle(hz(tones[k % len(tones)]), n, rate) * _env(n, rate, 0.002, 0.04, 0.5, decay=0.03)
                _mix(chords, 0.5 * tone, bar_start + offset)
        # Drums; the fourth bar of every phrase ends in a snare fill.
        fill = bar % 4 == 3 and track["drums"] != "swing"
        if fill:
            for k in range(4):
                _mix(drums, snare * (0.35 + 0.15 * k), bar_start + 3 * beat + k * beat // 4)
        for b in range(4 if not fill else 3):
            start = bar_start + b * beat
            if track["drums"] == "full":
                if b in (0, 2):
                    _mix(drums, kick, start)
                    if b == 2:
                        _mix(drums, kick * 0.6, start + beat // 2)
                else:
                    _mix(drums, snare, start)
                for e in range(2):
                    _mix(drums, _hat(rate, rng) * (0.6 if e else 0.35), start + e * beat // 2)
            elif track["drums"] == "light":
                if b == 0:
                    _mix(drums, kick * 0.8, start)
                if b == 2:
                    _mix(drums, kick * 0.5, start)
                if b in (1, 3):
                    _mix(drums, snare * 0.5, start)
                _mix(drums, _hat(rate, rng) * 0.3, start + beat // 2)
            else:  # swing: brushed feel
                if b in (0, 2):
                    _mix(drums, kick * 0.7, start)
                if b in (1, 3):
                    _mix(drums, snare * 0.35, start)
                _mix(drums, _hat(rate, rng) * 0.35, start)
                _mix(drums, _hat(rate, rng) * 0.25, start + beat * 2 // 3)
    # A dotted-eighth echo on the lead, wrapped like everything else.
    delay = 3 * beat // 4
    lead = lead + 0.28 * np.roll(lead, delay) + 0.1 * np.roll(lead, 2 * delay)
    return 0.3 * lead + 0.32 * bass + 0.14 * chords + 0.32 * drums
