// The movie module: FFmpeg behind the MovieReader seam. Built as kestel-movie.so and loaded by
// the player when the first movie plays.
#include "platform/MovieReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/MovieFFmpeg.h"

namespace kestel::platform {

namespace {

// Pictures decoded ahead of the clock while the sound is read; a file whose sound lies far
// from its pictures stops feeding the sound rather than holding the whole movie.
constexpr size_t kMaxQueuedPictures = 120;

struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct Picture {
  FramePtr frame;
  int64_t ms = 0;
};

// Raised inside the module only; the seam turns it into Error().
struct MovieFailure {
  std::string reason;
};

struct Decoder {
  std::string path;
  int rate = 44100;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  SwrContext* resampler = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* scratch = nullptr;
  int videoIndex = -1, soundIndex = -1;
  AVRational videoBase{1, 1};
  int64_t videoStart = 0;
  int64_t frameMs = 40;  // a picture's length when the file gives none

  std::deque<Picture> queue;
  Picture current;
  std::vector<float> pending;  // resampled sound not handed out yet
  size_t pendingAt = 0;
  int64_t soundFrames = 0;     // produced in all
  int64_t videoEndMs = 0;
  bool endOfFile = false;
  int videoErrors = 0, picturesDecoded = 0;
  int lastError = 0;

  ~Decoder() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    av_packet_free(&packet);
    av_frame_free(&scratch);
    avformat_close_input(&format);
  }

  [[noreturn]] void Fail(int code) const { throw MovieFailure{FFmpegReason(code)}; }
  [[noreturn]] void Fail(const std::string& reason) const { throw MovieFailure{reason}; }

  AVCodecContext* OpenCodec(int index) {
    const AVStream* stream = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) throw std::bad_alloc();
    // One thread: pictures come out in the same order and at the same moments every run.
    c->thread_count = 1;
    if (avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
      avcodec_free_context(&c);
      return nullptr;
    }
    return c;
  }

  void Open() {
    QuietFFmpeg();
    int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (r < 0) Fail(r);
    if ((r = avformat_find_stream_info(format, nullptr)) < 0) Fail(r);
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) Fail(videoIndex == AVERROR_DECODER_NOT_FOUND ? "no decoder for its pictures" : "no pictures");
    video = OpenCodec(videoIndex);
    if (!video) Fail("no decoder for its pictures");
    if (video->width <= 0 || video->height <= 0) Fail("pictures without a size");
    const AVStream* vs = format->streams[videoIndex];
    videoBase = vs->time_base;
    videoStart = vs->start_time == AV_NOPTS_VALUE ? 0 : vs->start_time;
    const AVRational fps = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    if (fps.num > 0 && fps.den > 0) frameMs = std::max<int64_t>(1, av_rescale(1000, fps.den, fps.num));

    // A sound track that cannot be decoded leaves the movie silent rather than unplayable.
    soundIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (soundIndex >= 0) sound = OpenCodec(soundIndex);
    if (sound) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (sound->ch_layout.nb_channels <= 0) av_channel_layout_default(&sound->ch_layout, 1);
      if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, rate, &sound->ch_layout,
                              sound->sample_fmt, sound->sample_rate, 0, nullptr) < 0 ||
          swr_init(resampler) < 0) {
        swr_free(&resampler);
        avcodec_free_context(&sound);
      }
    }
    if (!sound) soundIndex = -1;
    packet = av_packet_alloc();
    scratch = av_frame_alloc();
    if (!packet || !scratch) throw std::bad_alloc();
  }

  int64_t PictureMs(const AVFrame* f) const {
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    if (ts == AV_NOPTS_VALUE) {
      // No time at all: right after the last picture.
      return queue.empty() ? (current.frame ? current.ms + frameMs : 0) : queue.back().ms + frameMs;
    }
    return std::max<int64_t>(0, av_rescale_q(ts - videoStart, videoBase, AVRational{1, 1000}));
  }

  void TakePictures() {
    for (;;) {
      FramePtr f(av_frame_alloc());
      if (!f) throw std::bad_alloc();
      const int r = avcodec_receive_frame(video, f.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      if (r < 0) {
        ++videoErrors, lastError = r;
        return;
      }
      ++picturesDecoded;
      const int64_t ms = PictureMs(f.get());
      videoEndMs = std::max(videoEndMs, ms + frameMs);
      queue.push_back({std::move(f), ms});
    }
  }

  void TakeSound() {
    for (;;) {
      const int r = avcodec_receive_frame(sound, scratch);
      if (r < 0) return;  // EAGAIN, EOF or a damaged frame: the sound goes on without it
      const int room = swr_get_out_samples(resampler, scratch->nb_samples);
      if (room > 0) {
        if (pendingAt > 0) {
          pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingAt));
          pendingAt = 0;
        }
        const size_t at = pending.size();
        pending.resize(at + 2 * static_cast<size_t>(room));
        uint8_t* out = reinterpret_cast<uint8_t*>(pending.data() + at);
        const int n = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(scratch->extended_data),
                                  scratch->nb_samples);
        pending.resize(at + 2 * static_cast<size_t>(std::max(n, 0)));
        soundFrames += std::max(n, 0);
      }
      av_frame_unref(scratch);
    }
  }

  void Send(AVCodecContext* codec, const AVPacket* p) {
    const int r = avcodec_send_packet(codec, p);
    if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF && codec == video) ++videoErrors, lastError = r;
    if (codec == video) TakePictures();
    else TakeSound();
  }

  // Reads and decodes one packet; false once the file is used up.
  bool ReadPacket() {
    if (endOfFile) return false;
    const int r = av_read_frame(format, packet);
    if (r < 0) {
      // The end, or a read error past which nothing more can come: what the decoders hold
      // comes out, and the movie ends there.
      endOfFile = true;
      if (r != AVERROR_EOF && picturesDecoded == 0) lastError = r;
      Send(video, nullptr);
      if (sound) {
        Send(sound, nullptr);
        // The resampler's last samples.
        const int room = swr_get_out_samples(resampler, 0);
        if (room > 0) {
          const size_t at = pending.size();
          pending.resize(at + 2 * static_cast<size_t>(room));
          uint8_t* out = reinterpret_cast<uint8_t*>(pending.data() + at);
          const int n = swr_convert(resampler, &out, room, nullptr, 0);
          pending.resize(at + 2 * static_cast<size_t>(std::max(n, 0)));
          soundFrames += std::max(n, 0);
        }
      }
      return false;
    }
    if (packet->stream_index == videoIndex) Send(video, packet);
    else if (packet->stream_index == soundIndex) Send(sound, packet);
    av_packet_unref(packet);
    return true;
  }
};

class FFmpegMovieReader final : public MovieReader {
public:
  FFmpegMovieReader(const char* path, int sampleRate) {
    d_.path = path;
    d_.rate = sampleRate > 0 ? sampleRate : 44100;
    d_.Open();
  }

  int Width() const override { return d_.video->width; }
  int Height() const override { return d_.video->height; }
  bool HasSound() const override { return d_.sound != nullptr; }
  bool HasPicture() const override { return d_.current.frame != nullptr; }
  const char* Error() const override { return error_.c_str(); }

  bool AdvanceTo(int64_t ms) override {
    return Guard(false, [&] {
      bool changed = false;
      for (;;) {
        while (d_.queue.empty() && d_.ReadPacket()) {
        }
        if (d_.queue.empty()) break;
        if (d_.queue.front().ms > ms && d_.current.frame) break;
        // The first picture shows from the start, whatever its time.
        d_.current = std::move(d_.queue.front());
        d_.queue.pop_front();
        changed = true;
      }
      if (d_.endOfFile && d_.picturesDecoded == 0)
        d_.Fail(d_.lastError < 0 ? FFmpegReason(d_.lastError) : std::string("no picture could be decoded"));
      return changed;
    });
  }

  void ScalePicture(uint16_t* pixels, int width, int height, int stride) override {
    Guard(0, [&] {
      const AVFrame* f = d_.current.frame.get();
      if (!f || width <= 0 || height <= 0) return 0;
      d_.scaler = sws_getCachedContext(d_.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                       width, height, AV_PIX_FMT_RGB565, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d_.scaler) d_.Fail("its pictures cannot be scaled");
      uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
      int strides[4] = {stride * 2, 0, 0, 0};
      sws_scale(d_.scaler, f->data, f->linesize, 0, f->height, planes, strides);
      return 0;
    });
  }

  int ReadSound(float* out, int frames) override {
    return Guard(0, [&] {
      if (!d_.sound || frames <= 0) return 0;
      auto available = [&] { return (d_.pending.size() - d_.pendingAt) / 2; };
      while (available() < static_cast<size_t>(frames) && d_.queue.size() < kMaxQueuedPictures &&
             d_.ReadPacket()) {
      }
      const size_t n = std::min<size_t>(available(), static_cast<size_t>(frames));
      std::copy_n(d_.pending.data() + d_.pendingAt, 2 * n, out);
      d_.pendingAt += 2 * n;
      return static_cast<int>(n);
    });
  }

  bool EndedAt(int64_t ms) const override {
    if (!d_.endOfFile || !d_.queue.empty() || d_.pendingAt < d_.pending.size()) return false;
    const int64_t soundEndMs = d_.soundFrames * 1000 / d_.rate;
    return ms >= std::max(d_.videoEndMs, soundEndMs);
  }

private:
  // Runs `work`; a failure is kept as the reason and answers `fallback`. A failed movie stays
  // failed: nothing more is decoded.
  template <typename T, typename Work>
  T Guard(T fallback, Work work) {
    if (!error_.empty()) return fallback;
    try {
      return work();
    } catch (const MovieFailure& f) {
      error_ = f.reason;
    } catch (const std::bad_alloc&) {
      error_ = "out of memory";
    }
    return fallback;
  }

  Decoder d_;
  std::string error_;
};

}  // namespace
}  // namespace kestel::platform

// The module's one export. It never throws: the player's side of the seam raises the reason.
extern "C" __attribute__((visibility("default"))) kestel::platform::MovieReader* kestel_open_movie(
    int seamVersion, const char* path, int sampleRate, char* reason, size_t reasonSize) {
  using namespace kestel::platform;
  std::string why;
  try {
    if (seamVersion != kMovieSeamVersion)
      why = "the movie module is of another build (seam version " + std::to_string(kMovieSeamVersion) +
            ", the player's " + std::to_string(seamVersion) + ")";
    else
      return new FFmpegMovieReader(path, sampleRate);
  } catch (const MovieFailure& f) {
    why = f.reason;
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  if (reason && reasonSize > 0) {
    const size_t n = std::min(why.size(), reasonSize - 1);
    std::memcpy(reason, why.data(), n);
    reason[n] = '\0';
  }
  return nullptr;
}
