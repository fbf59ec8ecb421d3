#pragma once
// WAV files: the RIFF container with PCM samples, read into and written from 16-bit samples.
// Clips keep their samples in this form whatever backend plays them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tf {

struct PcmData {
  int sampleRate = 44100;
  int channels = 1;
  /// Interleaved signed 16-bit samples, channels() per frame.
  std::vector<std::int16_t> samples;

  /// Sample frames (one sample per channel each).
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  /// Length in seconds; 0 for empty or malformed data.
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// How a WAV file stores its samples, read from its chunks without converting any sample.
struct WavLayout {
  int sampleRate = 0;
  int channels = 0;
  int bits = 0;
  bool isFloat = false;
  /// Where the whole sample frames lie in the file's bytes.
  size_t dataOffset = 0;
  size_t frames = 0;
};

/// The layout of a WAV file held in memory; false (with a one-line reason in `error`) exactly
/// when DecodeWav would refuse the same bytes. Any thread.
bool ReadWavLayout(std::span<const std::uint8_t> bytes, WavLayout& out, std::string& error);
/// Decodes a WAV file held in memory: PCM 8, 16, 24 or 32-bit, or 32-bit float, any channel count.
/// False (with a one-line reason in `error`) when the bytes are not such a file. Any thread.
bool DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);
/// Encodes 16-bit PCM as a canonical 44-byte-header WAV file. Any thread.
std::vector<std::uint8_t> EncodeWav(const PcmData& pcm);
/// Converts samples in [-1, 1] (clamped) to 16-bit PCM.
PcmData PcmFromFloats(std::span<const float> samples, int sampleRate, int channels = 1);

}  // namespace tf
