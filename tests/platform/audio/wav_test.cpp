/*
 * Sends 16-bit samples through the encoder and back, then gives the decoder hand-built files in
 * other sample formats and malformed ones. The Wav helper builds those by patching a header
 * written by EncodeWav, so its byte offsets depend on that header's layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/wav.h"

namespace tf {
namespace {

// A WAV file with the given format fields and raw data bytes.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              std::vector<std::uint8_t> data) {
  PcmData header;
  header.sampleRate = static_cast<int>(rate);
  header.channels = channels;
  std::vector<std::uint8_t> out = EncodeWav(header);  // 44-byte header, empty data
  // Keeps the RIFF header and the format chunk but drops the empty data chunk's 8-byte header,
  // which is written again below with the real size.
  out.resize(36);
  out[20] = static_cast<std::uint8_t>(format);
  out[21] = static_cast<std::uint8_t>(format >> 8);
  out[34] = static_cast<std::uint8_t>(bits);
  const std::uint32_t size = static_cast<std::uint32_t>(data.size());
  // Chunk sizes are little-endian. Only the two low bytes are filled in, so data must stay below
  // 65536 bytes.
  out.insert(out.end(), {'d', 'a', 't', 'a', std::uint8_t(size), std::uint8_t(size >> 8), 0, 0});
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(WavTest, EncodedPcmDecodesToTheSameSamples) {
  PcmData pcm;
  pcm.sampleRate = 22050;
  pcm.channels = 2;
  // Covers zero, both signs and both ends of the 16-bit range. Six samples over two channels make
  // three frames.
  pcm.samples = {0, 1, -1, 32767, -32768, 1234};
  PcmData back;
  std::string error;
  ASSERT_TRUE(DecodeWav(EncodeWav(pcm), back, error)) << error;
  EXPECT_EQ(back.sampleRate, 22050);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.samples, pcm.samples);
  EXPECT_EQ(back.frames(), 3u);
  EXPECT_DOUBLE_EQ(back.seconds(), 3.0 / 22050);
}

TEST(WavTest, OtherSampleFormatsDecodeTo16Bit) {
  float half = 0.5f, minusOne = -1.0f;
  std::vector<std::uint8_t> floats(8);
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &minusOne, 4);
  // 8-bit samples are centred on 128, so 255 becomes 127 << 8 and 0 becomes -32768. 24-bit samples
  // are little-endian and lose their low byte: AA 34 12 is 0x1234AA and gives 0x1234. Floats scale
  // by 32767 and round: 0.5 gives 16383.5, hence 16384, and -1 gives -32767.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<std::int16_t> expected;
  } cases[] = {
      {"8-bit unsigned", Wav(1, 1, 8000, 8, {128, 255, 0}), {0, 127 << 8, -32768}},
      {"24-bit", Wav(1, 1, 8000, 24, {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}), {0x1234, -32768}},
      {"32-bit float", Wav(3, 1, 8000, 32, floats), {16384, -32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.file, pcm, error)) << error;
    EXPECT_EQ(pcm.samples, c.expected);
  }
}

TEST(WavTest, MalformedFilesAreRefusedWithAReason) {
  std::vector<std::uint8_t> noData = Wav(1, 1, 8000, 16, {});
  noData.resize(36);
  // The reason is a word that the error text must contain. The 24-byte file ends four bytes into
  // the format fields, so it fails on the format before a data chunk is looked for.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* reason;
  } cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFF"},
      {"no data chunk", noData, "data"},
      {"compressed samples", Wav(2, 1, 8000, 4, {1, 2}), "unsupported"},
      {"no channels", Wav(1, 0, 8000, 16, {1, 2}), "format"},
      {"truncated", std::vector<std::uint8_t>(noData.begin(), noData.begin() + 24), "format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcmData pcm;
    pcm.samples = {7};
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, pcm, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(pcm.samples, std::vector<std::int16_t>{7}) << "the output is untouched on failure";
  }
}

}  // namespace
}  // namespace tf
