#include "platform/AudioWave.h"

#include <SDL.h>

#include <cstring>

#include "common/ByteReader.h"
#include "common/Error.h"

namespace kestel::platform {

namespace {

// A WAV that decodes to more than this is refused rather than exhausting memory (an hour of
// 16-bit stereo at 44.1 kHz is ~635 MB; no game ships music that long as WAV).
constexpr size_t kMaxDecodedBytes = size_t{512} << 20;

struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

std::shared_ptr<AudioClip> DecodeWave(const uint8_t* data, size_t size, const std::string& name) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw FileError(name, "not a WAV file");
  if (size > static_cast<size_t>(INT32_MAX)) throw FileError(name, "WAV file too large");

  // SDL allocates what the headers declare before reading; cut the declared sizes down to the
  // bytes there are, so a damaged header cannot ask for gigabytes (and a cut file still plays).
  std::vector<uint8_t> bytes(data, data + size);
  auto putLe32 = [&](size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  putLe32(4, size - 8);
  TByteReader chunks(bytes);
  chunks.Seek(12);
  while (chunks.Remaining() >= 8) {
    const size_t at = chunks.Position();
    const uint8_t* id = chunks.Take(4);
    const size_t len = chunks.ReadLE32();
    if (std::memcmp(id, "data", 4) == 0) {
      if (len > chunks.Remaining()) putLe32(at + 4, chunks.Remaining());
      break;
    }
    const size_t padded = len + (len & 1);
    if (padded > chunks.Remaining()) break;
    chunks.Skip(padded);
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(size));
  if (!rw) throw FileError(name, SDL_GetError());
  SDL_AudioSpec spec{};
  WavBuffer wav;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav.data, &length))
    throw FileError(name, std::string("damaged WAV file: ") + SDL_GetError());
  if (spec.channels < 1 || spec.freq < 1000 || spec.freq > 384000)
    throw FileError(name, "unsupported WAV channel count or sample rate");

  const int outChannels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(outChannels), spec.freq) < 0)
    throw FileError(name, std::string("unsupported WAV sample format: ") + SDL_GetError());

  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  const size_t frames = frameBytes ? length / frameBytes : 0;
  const size_t outBytes = frames * static_cast<size_t>(outChannels) * 2;
  if (outBytes > kMaxDecodedBytes) throw FileError(name, "WAV file too long");

  auto clip = std::make_shared<AudioClip>();
  clip->channels = outChannels;
  clip->rate = spec.freq;
  const size_t inBytes = frames * frameBytes;
  if (inBytes == 0) return clip;  // no whole frame: an empty clip, which plays nothing
  if (cvt.needed) {
    std::vector<Uint8> work(std::max(inBytes * static_cast<size_t>(cvt.len_mult), outBytes) + 64);
    std::memcpy(work.data(), wav.data, inBytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) < 0) throw FileError(name, SDL_GetError());
    clip->samples.resize(static_cast<size_t>(cvt.len_cvt) / 2);
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * 2);
  } else {
    clip->samples.resize(inBytes / 2);
    std::memcpy(clip->samples.data(), wav.data, clip->samples.size() * 2);
  }
  clip->samples.resize(clip->Frames() * static_cast<size_t>(outChannels));
  return clip;
}

}  // namespace kestel::platform
