"""Sound effects and music of "Audio/Audio.plist", synthesised with numpy.

Every sound is a recipe below: oscillators, filtered noise and envelopes, with
a fixed seed per sound so the files are the same on every run. Effects are
22 050 Hz mono; the three music tracks are 22 050 Hz mono as well and are
rendered on a circular buffer whose length is a whole number of beats, so the
end flows into the start without a seam.
"""

import hashlib
import os
import plistlib
import struct
import wave
import zlib

import numpy as np

from audio import music

RATE = 22050
PEAK = 0.89  # -1 dBFS


# --- building blocks ---------------------------------------------------------

def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def rng_for(name):
    return np.random.default_rng(zlib.crc32(name.encode()))


def phase_of(freq):
    """Running phase (radians) of a frequency that may change per sample."""
    freq = np.asarray(freq, dtype=np.float64)
    return 2 * np.pi * np.cumsum(freq) / RATE


def sine(freq):
    return np.sin(phase_of(freq))


def square(freq, duty=0.5):
    ph = (phase_of(freq) / (2 * np.pi)) % 1.0
    return np.where(ph < duty, 1.0, -1.0)


def saw(freq):
    ph = (phase_of(freq) / (2 * np.pi)) % 1.0
    return 2.0 * ph - 1.0


def triangle(freq):
    ph = (phase_of(freq) / (2 * np.pi)) % 1.0
    return 4.0 * np.abs(ph - 0.5) - 1.0


def sweep(start, end, n, curve="exp"):
    if curve == "exp":
        return start * (end / start) ** np.linspace(0, 1, n)
    return np.linspace(start, end, n)


def adsr(n, attack=0.005, decay=0.05, sustain=0.7, release=0.1):
    """Envelope of n samples; times in seconds, clipped to fit."""
    a = min(int(attack * RATE), n)
    r = min(int(release * RATE), n - a)
    d = min(int(decay * RATE), n - a - r)
    s = n - a - d - r
    return np.concatenate([
        np.linspace(0, 1, a, endpoint=False),
        np.linspace(1, sustain, d, endpoint=False),
        np.full(s, sustain),
        np.linspace(sustain, 0, r),
    ])[:n]


def exp_decay(n, seconds):
    return np.exp(-np.arange(n) / (seconds * RATE))


def lowpass(x, cutoff, poles=2):
    """Low-pass of cascaded one-pole stages (6 dB per octave each); cutoff in
    Hz, a number or one value per sample."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    alpha = (1.0 - np.exp(-2 * np.pi * cutoff / RATE)).tolist()
    y = np.asarray(x, dtype=np.float64).tolist()
    for _ in range(poles):
        acc = 0.0
        for i, a in enumerate(alpha):
            acc += a * (y[i] - acc)
            y[i] = acc
    return np.array(y)


def fft_filter(x, low, high, circular=True):
    """Band-pass by FFT; circular, so a looped sound stays seamless."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1.0 / RATE)
    mask = ((freqs >= low) & (freqs <= high)).astype(float)
    return np.fft.irfft(spectrum * mask, len(x))


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


def place(buf, sound, at_seconds, gain=1.0):
    start = int(round(at_seconds * RATE))
    end = min(len(buf), start + len(sound))
    if end > start:
        buf[start:end] += gain * sound[:end - start]


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    x = x.copy()
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def room(x, rng, seconds=0.35, mix=0.18):
    """A small room: the dry sound plus its convolution with a decaying noise
    burst, with the tail appended so nothing is cut off."""
    n = int(seconds * RATE)
    impulse = rng.uniform(-1, 1, n) * np.exp(-np.arange(n) / (seconds * RATE / 5))
    impulse = lowpass(impulse, 5000.0, poles=1)
    impulse /= np.sqrt(np.sum(impulse ** 2)) + 1e-12
    size = len(x) + n
    wet = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(impulse, size), size)
    dry = np.concatenate([x, np.zeros(n)])
    return dry + mix * wet * (np.max(np.abs(x)) / (np.max(np.abs(wet)) + 1e-12))


def bell(freq, seconds, partials=((1, 1.0), (2.0, 0.5), (3.01, 0.25), (4.2, 0.12))):
    n = int(seconds * RATE)
    out = np.zeros(n)
    for ratio, amp in partials:
        out += amp * np.sin(2 * np.pi * freq * ratio * np.arange(n) / RATE) * exp_decay(n, seconds / (1 + ratio))
    return out


def note_hz(name):
    """'A4' / 'C#5' / 'Bb3' -> Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


# --- effects -------------------------------------------------------------------

def fx_button(rng):
    n = int(0.09 * RATE)
    tone = sine(sweep(1500, 700, n)) * exp_decay(n, 0.02)
    click = noise(rng, n) * exp_decay(n, 0.003)
    return 0.8 * tone + 0.4 * click


def fx_electricute(rng):
    n = int(0.8 * RATE)
    hum = square(np.full(n, 110.0)) * 0.4 + square(np.full(n, 163.0), 0.3) * 0.3
    crackle = fft_filter(noise(rng, n), 1500, 8000)
    gate = (rng.uniform(0, 1, n // 200 + 1) > 0.45).repeat(200)[:n].astype(float)
    gate = lowpass(gate, 400.0)
    env = adsr(n, 0.005, 0.1, 0.8, 0.25)
    return (hum * (0.5 + 0.5 * gate) + 2.5 * crackle * gate) * env


def fx_bomb_roll(rng):
    # Seamless loop: every modulation has a whole number of cycles in 1 s.
    n = RATE
    t = np.arange(n) / RATE
    rumble = fft_filter(noise(rng, n), 40, 300)
    rumble /= np.max(np.abs(rumble)) + 1e-9
    clack = 0.5 + 0.5 * np.cos(2 * np.pi * 6 * t) ** 8
    wobble = 0.7 + 0.3 * np.sin(2 * np.pi * 2 * t)
    fuse = fft_filter(noise(rng, n), 3000, 7000) * 0.6
    return rumble * clack * wobble + fuse


def fx_explosion(rng):
    n = int(1.4 * RATE)
    body = lowpass(noise(rng, n), sweep(6000, 150, n))
    thump = sine(sweep(90, 28, n)) * exp_decay(n, 0.25)
    env = exp_decay(n, 0.35)
    env[: int(0.004 * RATE)] *= np.linspace(0, 1, int(0.004 * RATE))
    return 1.6 * body * env + 1.2 * thump


def fx_breaking_floor(rng):
    n = int(0.7 * RATE)
    out = np.zeros(n)
    for at, gain in ((0.0, 1.0), (0.07, 0.8), (0.16, 0.9), (0.3, 0.6)):
        m = int(0.06 * RATE)
        crack = fft_filter(noise(rng, m), 1200, 6000) * exp_decay(m, 0.012)
        place(out, crack * 3.0, at, gain)
    crumble = lowpass(noise(rng, n), 1200.0) * exp_decay(n, 0.25) * 1.2
    thud = sine(sweep(120, 50, n)) * exp_decay(n, 0.12) * 0.6
    return out + crumble + thud


def fx_fall(rng):
    n = int(0.8 * RATE)
    f = sweep(1400, 250, n)
    vib = 1 + 0.015 * np.sin(2 * np.pi * 9 * np.arange(n) / RATE)
    return sine(f * vib) * adsr(n, 0.01, 0.1, 0.8, 0.2)


def fx_burn(rng):
    n = int(1.1 * RATE)
    roar = lowpass(noise(rng, n), sweep(500, 2500, n)) * adsr(n, 0.15, 0.3, 0.8, 0.4)
    crackles = np.zeros(n)
    for at in rng.uniform(0.05, 0.95, 14):
        m = int(0.01 * RATE)
        place(crackles, noise(rng, m) * exp_decay(m, 0.002), at)
    return 2.0 * roar + crackles


def fx_car(rng):
    n = int(1.2 * RATE)
    t = np.arange(n) / RATE
    f = sweep(70, 140, n) * (1 + 0.04 * np.sin(2 * np.pi * 18 * t))
    motor = lowpass(saw(f), 1400.0) + 0.3 * square(f * 2, 0.3)
    horn = np.zeros(n)
    for at in (0.75, 0.95):
        m = int(0.12 * RATE)
        place(horn, (square(np.full(m, 520.0)) + square(np.full(m, 660.0))) * adsr(m, 0.005, 0.02, 0.8, 0.03), at)
    return 0.6 * motor * adsr(n, 0.05, 0.1, 0.9, 0.15) + 0.25 * horn


def fx_speed(rng):
    n = int(0.6 * RATE)
    whoosh = lowpass(noise(rng, n), sweep(400, 7000, n)) * adsr(n, 0.2, 0.05, 0.9, 0.3)
    zap = square(sweep(300, 1800, n), 0.25) * exp_decay(n, 0.15) * 0.3
    return 2.0 * whoosh + zap


def fx_cookie(rng):
    out = np.zeros(int(0.35 * RATE))
    place(out, bell(note_hz("E6"), 0.3), 0.0, 0.6)
    place(out, bell(note_hz("B6"), 0.28), 0.07, 0.6)
    return out


def fx_lasagna(rng):
    out = np.zeros(int(0.6 * RATE))
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        place(out, bell(note_hz(name), 0.4), 0.06 * i, 0.45)
    return out


def fx_purchase(rng):
    out = np.zeros(int(0.8 * RATE))
    m = int(0.05 * RATE)
    place(out, fft_filter(noise(rng, m), 2000, 9000) * exp_decay(m, 0.01) * 3, 0.0)
    place(out, fft_filter(noise(rng, m), 2000, 9000) * exp_decay(m, 0.01) * 3, 0.06)
    place(out, bell(note_hz("A6"), 0.6, ((1, 1), (2.76, 0.4), (5.4, 0.2))), 0.12, 0.6)
    place(out, bell(note_hz("E7"), 0.5, ((1, 1), (2.76, 0.4))), 0.14, 0.35)
    return out


def fx_sticky(rng):
    n = int(0.5 * RATE)
    goo = lowpass(noise(rng, n), sweep(2500, 200, n)) * 2.0
    wob = sine(sweep(260, 70, n) * (1 + 0.2 * np.sin(2 * np.pi * 14 * np.arange(n) / RATE)))
    return (goo + 0.7 * wob) * adsr(n, 0.01, 0.1, 0.6, 0.2)


def fx_black_hole(rng):
    n = int(1.6 * RATE)
    t = np.arange(n) / RATE
    trem = 0.5 + 0.5 * np.sin(2 * np.pi * np.cumsum(sweep(3, 25, n)) / RATE)
    tone = sine(sweep(900, 55, n)) * trem
    wind = lowpass(noise(rng, n), sweep(3000, 300, n)) * 1.2
    return (tone + wind) * adsr(n, 0.05, 0.2, 0.9, 0.4) * (1 - 0.3 * t / t[-1])


def fx_ladder(rng):
    n = int(0.7 * RATE)
    out = lowpass(noise(rng, n), 1800.0) * 0.5
    at = 0.0
    step = 0.05
    pitch = 900.0
    while at < 0.62:
        m = int(0.03 * RATE)
        place(out, sine(np.full(m, pitch)) * exp_decay(m, 0.008), at, 0.9)
        at += step
        pitch *= 0.96
    return out * adsr(n, 0.01, 0.1, 0.9, 0.1)


def fx_countdown(rng):
    n = int(0.22 * RATE)
    return lowpass(square(np.full(n, 880.0)), 3000.0) * adsr(n, 0.003, 0.03, 0.8, 0.05)


def fx_drill(rng):
    n = int(1.2 * RATE)
    t = np.arange(n) / RATE
    hammer = (0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 28 * t))) * lowpass(noise(rng, n), 3000.0)
    motor = saw(np.full(n, 115.0)) * 0.5
    return (2.0 * hammer + motor) * adsr(n, 0.02, 0.1, 0.9, 0.15)


def fx_superman(rng):
    n = int(1.0 * RATE)
    t = np.linspace(0, 1, n)
    cutoff = 300 + 5000 * np.sin(np.pi * t)
    whoosh = lowpass(noise(rng, n), cutoff) * np.sin(np.pi * t) * 2.5
    rise = triangle(sweep(220, 880, n)) * exp_decay(n, 0.5) * 0.35
    return whoosh + rise


def fx_slide_page(rng):
    n = int(0.3 * RATE)
    swish = fft_filter(noise(rng, n), 1500, 9000) * np.sin(np.pi * np.linspace(0, 1, n)) ** 2
    return swish * 2.0


def fx_slot_pull(rng):
    out = np.zeros(int(0.6 * RATE))
    for i in range(7):
        m = int(0.02 * RATE)
        place(out, fft_filter(noise(rng, m), 1500, 6000) * exp_decay(m, 0.004) * 3, 0.04 * i, 1 - i * 0.08)
    m = int(0.2 * RATE)
    place(out, sine(sweep(160, 60, m)) * exp_decay(m, 0.05) + lowpass(noise(rng, m), 800.0) * exp_decay(m, 0.03),
          0.32)
    return out


def fx_slot_spin(rng):
    n = int(1.6 * RATE)
    out = lowpass(saw(np.full(n, 60.0)), 500.0) * 0.3
    at = 0.0
    while at < 1.55:
        m = int(0.015 * RATE)
        place(out, fft_filter(noise(rng, m), 2000, 8000) * exp_decay(m, 0.003) * 3.0, at, 0.8)
        at += 0.05
    return out * adsr(n, 0.02, 0.1, 0.9, 0.1)


def fx_slot_win(rng):
    out = np.zeros(int(1.8 * RATE))
    melody = ("C5", "E5", "G5", "C6", "G5", "C6", "E6")
    for i, name in enumerate(melody):
        m = int(0.18 * RATE)
        tone = square(np.full(m, note_hz(name)), 0.25) * adsr(m, 0.005, 0.05, 0.6, 0.05)
        place(out, lowpass(tone, 4000.0), 0.1 * i, 0.35)
    for i in range(10):
        place(out, bell(note_hz("C7") * (1 + 0.05 * (i % 3)), 0.4), 0.7 + 0.08 * i, 0.2)
    return out


def fx_duck(rng):
    n = int(0.35 * RATE)
    t = np.linspace(0, 1, n)
    f = 700 + 500 * np.sin(np.pi * t) ** 0.7
    squeak = square(f, 0.3)
    return lowpass(squeak, 2500.0) * adsr(n, 0.01, 0.05, 0.8, 0.08)


def fx_ice(rng):
    out = np.zeros(int(0.9 * RATE))
    for i, ratio in enumerate((1.0, 1.34, 1.79, 2.41)):
        place(out, bell(1760.0 * ratio, 0.7, ((1, 1), (2.3, 0.3))), 0.03 * i, 0.3)
    m = int(0.08 * RATE)
    place(out, fft_filter(noise(rng, m), 3000, 10000) * exp_decay(m, 0.015) * 2.5, 0.0)
    return out


def fx_big_cookie(rng):
    out = np.zeros(int(0.9 * RATE))
    for i, name in enumerate(("C5", "E5", "G5", "C6", "E6")):
        place(out, bell(note_hz(name), 0.6), 0.07 * i, 0.4)
    return out


def fx_dollar(rng):
    out = np.zeros(int(0.8 * RATE))
    for at in np.sort(rng.uniform(0.0, 0.5, 12)):
        place(out, bell(rng.uniform(2500, 4200), 0.25, ((1, 1), (2.7, 0.3))), at, 0.25)
    return out


def fx_game_over(rng):
    out = np.zeros(int(2.6 * RATE))
    notes = (("G4", 0.0, 0.4), ("F#4", 0.45, 0.4), ("F4", 0.9, 0.4), ("E4", 1.35, 1.1))
    for name, at, dur in notes:
        m = int(dur * RATE)
        t = np.arange(m) / RATE
        depth = 0.02 if dur > 0.5 else 0.0  # the last, long note wobbles
        vib = 1 + depth * np.sin(2 * np.pi * 5.5 * t)
        tone = lowpass(saw(note_hz(name) * vib), 1500.0) * adsr(m, 0.03, 0.1, 0.8, 0.15)
        place(out, tone, at, 0.7)
    return out


# name -> (file, recipe, loops). Music names use the music module.
EFFECTS = {
    "ButtonSelect": ("button_select.wav", fx_button),
    "Electricute": ("electricute.wav", fx_electricute),
    "BombRoll": ("bomb_roll.wav", fx_bomb_roll),
    "BombExplode": ("bomb_explode.wav", fx_explosion),
    "BreakingFloor": ("breaking_floor.wav", fx_breaking_floor),
    "Fall": ("fall.wav", fx_fall),
    "Burn": ("burn.wav", fx_burn),
    "Car": ("toy_car.wav", fx_car),
    "SpeedWalk": ("speed_walk.wav", fx_speed),
    "CollectCookie": ("collect_cookie.wav", fx_cookie),
    "CollectLasagnas": ("collect_lasagna.wav", fx_lasagna),
    "Purchase": ("purchase.wav", fx_purchase),
    "StickyFloor": ("sticky_floor.wav", fx_sticky),
    "BlackHole": ("black_hole.wav", fx_black_hole),
    "LadderSlide": ("ladder_slide.wav", fx_ladder),
    "CountDown": ("count_down.wav", fx_countdown),
    "Drill": ("drill.wav", fx_drill),
    "SuperMan": ("superman.wav", fx_superman),
    "SlidePage": ("slide_page.wav", fx_slide_page),
    "SlotMachinePull": ("slot_pull.wav", fx_slot_pull),
    "SlotMachineSpin": ("slot_spin.wav", fx_slot_spin),
    "SlotMachineWin": ("slot_win.wav", fx_slot_win),
    "RubberDuck": ("rubber_duck.wav", fx_duck),
    "IceBlock": ("ice_block.wav", fx_ice),
    "BigCookie": ("big_cookie.wav", fx_big_cookie),
    "DollarPack": ("dollar_pack.wav", fx_dollar),
    "GameOver": ("game_over.wav", fx_game_over),
}
LOOPING_EFFECTS = ("BombRoll",)
# Chimes and jingles ring in a small room; the rest stays dry and close.
ROOM_EFFECTS = ("CollectCookie", "CollectLasagnas", "Purchase", "SlotMachineWin", "IceBlock", "BigCookie",
                "DollarPack", "GameOver", "BlackHole", "BombExplode")
MUSIC = {
    "Gameplay": "music_gameplay.wav",
    "ScoreAndSlotMachine": "music_score_and_slot_machine.wav",
    "TitleAndMenu": "music_title_and_menu.wav",
}


def audio_table():
    """Sound name -> file name, in the order of the game's sound list."""
    table = {name: MUSIC[name] for name in ("Gameplay", "ScoreAndSlotMachine", "TitleAndMenu")}
    table.update({name: entry[0] for name, entry in EFFECTS.items()})
    return table


def normalise(x, peak=PEAK):
    top = np.max(np.abs(x))
    return x if top == 0 else x * (peak / top)


def to_wav_bytes(samples, rate=RATE):
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2").tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(pcm))
    return header + pcm


def render(name):
    """Samples (float, -1..1) of one sound."""
    if name in MUSIC:
        return normalise(music.render(name, RATE), 0.85)
    rng = rng_for(name)
    samples = EFFECTS[name][1](rng)
    if name in ROOM_EFFECTS:
        samples = room(samples, rng)
    if name not in LOOPING_EFFECTS:
        samples = fade_edges(samples)
    return normalise(samples)


def render_file(name):
    return name, to_wav_bytes(render(name))


def _sources_digest():
    h = hashlib.sha256()
    here = os.path.dirname(os.path.abspath(__file__))
    for filename in ("synth.py", "music.py"):
        with open(os.path.join(here, filename), "rb") as f:
            h.update(f.read())
    h.update(np.__version__.encode())
    return h.hexdigest()


def write_all(out_dir, pool_map=None):
    """Writes every sound and "Audio/Audio.plist" into the tree's Common directory.

    The synthesis is skipped when the recipes are unchanged and every file is
    there; the digest of the recipes sits in a hidden directory of the tree.
    """
    from data.plists import write_if_changed
    audio_dir = os.path.join(out_dir, "Common", "Audio")
    os.makedirs(audio_dir, exist_ok=True)
    table = audio_table()
    write_if_changed(os.path.join(audio_dir, "Audio.plist"),
                     plistlib.dumps(table, fmt=plistlib.FMT_XML, sort_keys=False))
    stamp = os.path.join(out_dir, ".data-cache", "audio-sources")
    digest = _sources_digest()
    files_there = all(os.path.exists(os.path.join(audio_dir, f)) for f in table.values())
    try:
        with open(stamp) as f:
            up_to_date = files_there and f.read() == digest
    except OSError:
        up_to_date = False
    if up_to_date:
        return
    for name, data in (pool_map or map)(render_file, list(table)):
        write_if_changed(os.path.join(audio_dir, table[name]), data)
    os.makedirs(os.path.dirname(stamp), exist_ok=True)
    with open(stamp, "w") as f:
        f.write(digest)


def read_wav(path):
    """(rate, float samples) of a 16-bit mono WAV; used by the checks."""
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        return w.getframerate(), np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
