// Reads a mono 16-bit PCM WAV file and cuts it into segments of tone and of silence, each tone
// with the pitch that the zero crossings of its square wave give.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zarnobel::wav {

struct Recording {
    std::int64_t sampleRate = 0;
    std::vector<std::int16_t> samples;
};

namespace detail {

inline std::uint32_t little32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

inline std::uint16_t little16(const std::vector<char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline bool isFourCc(const std::vector<char>& bytes, std::size_t at, const char* code) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, code, 4) == 0;
}

}  // namespace detail

// Nothing unless the file is a WAV of mono 16-bit PCM. A data chunk whose length was never
// filled in (0, or past the end of the file) runs to the end of the file.
inline std::optional<Recording> readWav(const std::string& path) {
    using namespace detail;
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    if (!isFourCc(bytes, 0, "RIFF") || !isFourCc(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    Recording recording;
    bool formatSeen = false;
    for (std::size_t chunk = 12; chunk + 8 <= bytes.size();) {
        const std::size_t body = chunk + 8;
        std::size_t length = little32(bytes, chunk + 4);
        if (isFourCc(bytes, chunk, "fmt ") && body + 16 <= bytes.size()) {
            const bool pcm = little16(bytes, body) == 1;
            const bool mono = little16(bytes, body + 2) == 1;
            const bool sixteenBits = little16(bytes, body + 14) == 16;
            if (!pcm || !mono || !sixteenBits) {
                return std::nullopt;
            }
            recording.sampleRate = little32(bytes, body + 4);
            formatSeen = true;
        } else if (isFourCc(bytes, chunk, "data") && formatSeen) {
            if (length == 0 || body + length > bytes.size()) {
                length = bytes.size() - body;
            }
            for (std::size_t at = body; at + 2 <= body + length; at += 2) {
                recording.samples.push_back(static_cast<std::int16_t>(little16(bytes, at)));
            }
            return recording;
        }
        chunk = body + length + (length % 2);
    }
    return std::nullopt;
}

// A run of zero samples (silence) or of non-zero samples (tone). The frequency of a tone is taken
// from its sign changes, two to a cycle, between the first and the last; 0 for silence and for a
// tone too short to hold a whole cycle.
struct Segment {
    bool tone = false;
    std::size_t start = 0;
    std::size_t length = 0;
    double frequency = 0;
};

inline double squareWaveFrequency(const std::vector<std::int16_t>& samples, std::size_t start,
                                  std::size_t length, std::int64_t sampleRate) {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t crossings = 0;
    for (std::size_t at = start + 1; at < start + length; ++at) {
        if ((samples[at] < 0) != (samples[at - 1] < 0)) {
            first = crossings == 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3) {
        return 0;
    }
    const double halfCycles = static_cast<double>(crossings - 1);
    return halfCycles / 2 * static_cast<double>(sampleRate) / static_cast<double>(last - first);
}

inline std::vector<Segment> segments(const Recording& recording) {
    const auto& samples = recording.samples;
    std::vector<Segment> result;
    for (std::size_t start = 0; start < samples.size();) {
        const bool tone = samples[start] != 0;
        std::size_t end = start;
        while (end < samples.size() && (samples[end] != 0) == tone) {
            ++end;
        }
        const std::size_t length = end - start;
        const double frequency =
            tone ? squareWaveFrequency(samples, start, length, recording.sampleRate) : 0;
        result.push_back({.tone = tone, .start = start, .length = length, .frequency = frequency});
        start = end;
    }
    return result;
}

// What a recording that is still being written holds so far: none while its file is not there
// or has no samples yet.
inline std::vector<Segment> segmentsSoFar(const std::string& path) {
    const auto recording = readWav(path);
    return recording ? segments(*recording) : std::vector<Segment>{};
}

// The recording so far ends in at least `seconds` of silence after a tone within 1 % of `hz`: a
// tune whose last note that is has ended, and nothing has sounded since for that long.
inline bool silentAfterToneNear(const std::string& path, double hz, double seconds) {
    const auto recording = readWav(path);
    if (!recording) {
        return false;
    }
    const auto found = segments(*recording);
    if (found.size() < 2) {
        return false;
    }
    const Segment& tone = found[found.size() - 2];
    const Segment& silence = found.back();
    return tone.tone && std::abs(tone.frequency - hz) < hz / 100 && !silence.tone &&
           static_cast<double>(silence.length) >=
               seconds * static_cast<double>(recording->sampleRate);
}

}  // namespace zarnobel::wav
