/*
 * Converts between WAV bytes and 16-bit samples, building integer fields byte by byte in
 * little-endian order. ReadWavLayout walks the chunks and does all the checking; DecodeWav relies
 * on its frame count, which is limited to the bytes present, and so converts without further
 * bounds tests. EncodeWav writes the reverse direction, and PcmFromFloats prepares float samples
 * for it.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tf {
namespace {

// The top byte is made unsigned before the shift, since 128 or more shifted by 24 would not fit an
// int. Bytes 44 AC 00 00 (hex) read as 44100.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Clamped first because a larger value would not fit 16 bits. Scaling by 32767 keeps both signs
// alike: 1 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
std::int16_t FromFloat(float f) {
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(f * 32767.0f));
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

}  // namespace

// Format and data are judged only after the walk, so the chunks may come in either order; if one
// is repeated, the last counts. `out` is written only on success.
bool ReadWavLayout(std::span<const std::uint8_t> bytes, WavLayout& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        error = "truncated format chunk";
        return false;
      }
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      // The extensible form keeps the real format code at byte 24 of the chunk body, which is 32
      // from the chunk's start; hence the need for 26 bytes.
      if (format == FormatExtensible && size >= 26) format = U16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, available);  // tolerate writers that leave the size unfinished
    }
    // Chunks are padded to an even length and the size leaves out the pad byte: a size of 5
    // advances 14. A size past the end stops the loop.
    pos += 8 + size + (size & 1);
  }
  if (channels == 0 || rate == 0) {
    error = "missing or empty format chunk";
    return false;
  }
  if (!data) {
    error = "missing data chunk";
    return false;
  }
  const bool pcm = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == FormatFloat && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return false;
  }
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  out.bits = bits;
  out.isFloat = flt;
  out.dataOffset = static_cast<size_t>(data - bytes.data());
  // Both divisions round down, dropping a partial frame: 10 bytes of 16-bit stereo make 2 frames.
  out.frames = dataSize / (bits / 8) / channels;
  return true;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) {
  WavLayout layout;
  if (!ReadWavLayout(bytes, layout, error)) return false;
  const size_t step = static_cast<size_t>(layout.bits / 8);
  const size_t count = layout.frames * static_cast<size_t>(layout.channels);
  const std::uint8_t* data = bytes.data() + layout.dataOffset;
  PcmData result;
  result.sampleRate = layout.sampleRate;
  result.channels = layout.channels;
  result.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = data + i * step;
    std::int16_t v = 0;
    if (layout.isFloat) {
      float f;
      // Copied because the sample's address need not be aligned for a float.
      std::memcpy(&f, s, 4);
      v = FromFloat(f);
    } else if (layout.bits == 8) {
      // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      v = static_cast<std::int16_t>((int(s[0]) - 128) << 8);
    } else {
      // Keep the two most significant bytes of wider samples.
      v = static_cast<std::int16_t>(U16(s + step - 2));
    }
    result.samples[i] = v;
  }
  out = std::move(result);
  return true;
}

std::vector<std::uint8_t> EncodeWav(const PcmData& pcm) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the
  // data header, then the samples. Two bytes per sample keep the data even, so no pad byte is
  // needed.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, FormatPcm);
  PutU16(out, static_cast<std::uint16_t>(pcm.channels));
  PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate));
  PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
  PutU16(out, static_cast<std::uint16_t>(pcm.channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : pcm.samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

// Samples must already be interleaved; `channels` is only recorded.
PcmData PcmFromFloats(std::span<const float> samples, int sampleRate, int channels) {
  PcmData pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = channels;
  pcm.samples.reserve(samples.size());
  for (float f : samples) pcm.samples.push_back(FromFloat(f));
  return pcm;
}

}  // namespace tf
