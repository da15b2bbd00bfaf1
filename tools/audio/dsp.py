"""Small numpy signal helpers for the sound generators: noise, FFT-domain filters, envelopes,
seamless loops and peak normalisation. Everything is mono float64 at RATE unless a name says so."""
import wave

import numpy as np

RATE = 44100


def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def white(n, rng):
    return rng.standard_normal(int(round(n * RATE)))


def spectral(x, gain_of_freq):
    """Filters x by a zero-phase magnitude response given as a function of frequency in Hz."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1.0 / RATE)
    return np.fft.irfft(spectrum * gain_of_freq(freqs), len(x))


def bandpass(x, low, high, slope=4.0):
    def gain(f):
        f = np.maximum(f, 1e-3)
        g = np.ones_like(f)
        if low:
            g = g / np.sqrt(1 + (low / f) ** (2 * slope))
        if high:
            g = g / np.sqrt(1 + (f / high) ** (2 * slope))
        return g

    return spectral(x, gain)


def lowpass(x, cutoff, slope=2.0):
    return bandpass(x, None, cutoff, slope)


def highpass(x, cutoff, slope=2.0):
    return bandpass(x, cutoff, None, slope)


def pink(n, rng):
    return spectral(white(n, rng), lambda f: 1 / np.sqrt(np.maximum(f, 20.0)))


def brown(n, rng):
    return spectral(white(n, rng), lambda f: 1 / np.maximum(f, 20.0))


def resonance(x, centre, width):
    """A peak of about `width` Hz around `centre` (one formant or one ringing mode)."""
    return spectral(x, lambda f: 1 / (1 + ((f - centre) / (width / 2)) ** 2))


def swept_band(x, centre_at, q=2.0, block=1024):
    """A band-pass whose centre follows centre_at(t) (Hz), made by overlap-adding filtered
    Hann-windowed blocks."""
    hop = block // 2
    window = np.hanning(block + 1)[:-1]
    padded = np.concatenate([np.zeros(block), x, np.zeros(block)])
    out = np.zeros_like(padded)
    freqs = np.fft.rfftfreq(block, 1.0 / RATE)
    for start in range(0, len(padded) - block, hop):
        centre = max(40.0, centre_at((start - block + hop) / RATE))
        width = centre / q
        gain = 1 / (1 + ((freqs - centre) / (width / 2)) ** 2)
        seg = np.fft.irfft(np.fft.rfft(padded[start:start + block] * window) * gain, block)
        out[start:start + block] += seg
    return out[block:block + len(x)]


def env_ad(n, attack, decay_tau, rate=RATE):
    """Attack ramp then exponential decay, over n samples."""
    t = np.arange(n) / rate
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay_tau)


def fade(x, fade_in=0.005, fade_out=0.01):
    """Short raised-cosine ends so a one-shot starts and stops at zero."""
    x = x.copy()
    i = max(1, int(fade_in * RATE))
    o = max(1, int(fade_out * RATE))
    x[:i] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, i))
    x[-o:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, o))
    return x


def place(total, parts):
    """Mixes (start seconds, signal) pairs into one buffer of `total` seconds."""
    out = np.zeros(int(round(total * RATE)))
    for start, sig in parts:
        i = int(round(start * RATE))
        j = min(len(out), i + len(sig))
        out[i:j] += sig[: j - i]
    return out


def loop_crossfade(x, length, overlap):
    """Makes a seamless loop of `length` seconds from a signal at least length + overlap long:
    the overlap past the end is faded (equal power) into the start, so sample N-1 runs on
    into sample 0 as the source ran on into sample N."""
    n = int(round(length * RATE))
    f = int(round(overlap * RATE))
    out = x[:n].copy()
    w = np.linspace(0, 1, f)
    out[:f] = x[:f] * np.sin(w * np.pi / 2) + x[n:n + f] * np.cos(w * np.pi / 2)
    return start_at_zero(out)


def start_at_zero(loop):
    """Rotates a seamless loop to begin at its gentlest zero crossing, so that starting it
    from silence clicks no more than stopping a one-shot does."""
    a, b = loop[:-1], loop[1:]
    crossings = np.flatnonzero((a <= 0) & (b > 0))
    if len(crossings) == 0:
        return loop
    i = crossings[np.argmin(np.abs(b[crossings] - a[crossings]))] + 1
    return np.roll(loop, -i)


def normalise_peak(x, dbfs=-3.0):
    peak = np.max(np.abs(x))
    return x if peak == 0 else x * (10 ** (dbfs / 20) / peak)


def write_wav(path, x, channels=1):
    data = np.clip(x, -1, 1)
    pcm = (data * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Returns (float array of shape [frames, channels], rate)."""
    with wave.open(str(path), "rb") as w:
        raw = w.readframes(w.getnframes())
        ch = w.getnchannels()
        rate = w.getframerate()
        width = w.getsampwidth()
    if width == 2:
        data = np.frombuffer(raw, "<i2").astype(np.float64) / 32768
    elif width == 4:
        data = np.frombuffer(raw, "<i4").astype(np.float64) / 2147483648
    else:
        raise ValueError(f"{path}: {width}-byte samples")
    return data.reshape(-1, ch), rate
