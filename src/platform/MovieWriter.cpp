/*
 * Builds an AVI file through FFmpeg: Open sets up the muxer, an MJPEG encoder and, when sampleRate
 * is above 0, a 16-bit PCM stereo encoder, then writes the header and allocates a reusable
 * picture, packet and RGB-to-YUV converter. AddPicture and AddSound stamp each frame with a
 * running count as its pts, and Encode sends it and drains every ready packet into the muxer.
 * Finish flushes both encoders and writes the trailer; if Finish is never reached, the destructor
 * writes the trailer for any header already written. FFmpeg failures throw MovieError and failed
 * allocations throw std::bad_alloc.
 */
#include "platform/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/MovieError.h"
#include "platform/MovieFFmpeg.h"

namespace kestel::platform {

struct MovieWriter::Impl {
  std::string path;
  MovieSpec spec;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* converter = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* samples = nullptr;
  AVPacket* packet = nullptr;
  int64_t pictures = 0, soundFrames = 0;
  // headerWritten decides whether a trailer may be written; finished makes Finish run once and
  // keeps the destructor from writing a second trailer.
  bool headerWritten = false, finished = false;

  ~Impl() {
    if (headerWritten && !finished) av_write_trailer(format);
    sws_freeContext(converter);
    av_frame_free(&picture);
    av_frame_free(&samples);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    // pb is opened only for formats without AVFMT_NOFILE, and Finish has already closed and nulled
    // it.
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  void Check(int r) const {
    if (r < 0) throw MovieError(path, FFmpegReason(r));
  }
  // Turns a null result from an FFmpeg allocator into std::bad_alloc.
  template <class T>
  T* Need(T* p) const {
    if (!p) throw std::bad_alloc();
    return p;
  }

  // Creates the stream and an unopened context; the caller sets the parameters, then opens the
  // encoder.
  AVCodecContext* OpenEncoder(AVCodecID id, AVStream*& stream) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) throw MovieError(path, std::string("no encoder ") + avcodec_get_name(id));
    stream = Need(avformat_new_stream(format, nullptr));
    return Need(avcodec_alloc_context3(codec));
  }

  void Open() {
    QuietFFmpeg();
    // The container is always AVI, whatever the path's extension.
    Check(avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()));
    // No version strings or times in the file: the same movie gives the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;

    video = OpenEncoder(AV_CODEC_ID_MJPEG, videoStream);
    video->width = spec.width;
    video->height = spec.height;
    // A time base of 1/fps makes pts count pictures: at 10 fps, pts 3 is 0.3 s.
    video->time_base = AVRational{1, spec.framesPerSecond};
    video->framerate = AVRational{spec.framesPerSecond, 1};
    video->pix_fmt = AV_PIX_FMT_YUVJ420P;
    video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // A fixed quantiser: quality is clamped to 2..31 and scaled to lambda, so a quality of 40
    // encodes as 31.
    video->global_quality = FF_QP2LAMBDA * std::clamp(spec.quality, 2, 31);
    video->thread_count = 1;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(video, video->codec, nullptr));
    Check(avcodec_parameters_from_context(videoStream->codecpar, video));
    // Drain rescales packets from this time base to the stream's, which writing the header may
    // change.
    videoStream->time_base = video->time_base;

    if (spec.sampleRate > 0) {
      sound = OpenEncoder(AV_CODEC_ID_PCM_S16LE, soundStream);
      sound->sample_fmt = AV_SAMPLE_FMT_S16;
      sound->sample_rate = spec.sampleRate;
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      Check(av_channel_layout_copy(&sound->ch_layout, &stereo));
      // A time base of 1/sampleRate makes pts count sample frames.
      sound->time_base = AVRational{1, spec.sampleRate};
      sound->flags |= AV_CODEC_FLAG_BITEXACT;
      Check(avcodec_open2(sound, sound->codec, nullptr));
      Check(avcodec_parameters_from_context(soundStream->codecpar, sound));
      soundStream->time_base = sound->time_base;
    }

    if (!(format->oformat->flags & AVFMT_NOFILE)) Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE));
    Check(avformat_write_header(format, nullptr));
    // This is set only after the header succeeds, so the destructor never writes a trailer without
    // one.
    headerWritten = true;

    picture = Need(av_frame_alloc());
    picture->format = video->pix_fmt;
    picture->width = spec.width;
    picture->height = spec.height;
    // The buffer is allocated once and reused; AddPicture makes it writable again in case the
    // encoder still holds a reference to it.
    Check(av_frame_get_buffer(picture, 0));
    samples = Need(av_frame_alloc());
    packet = Need(av_packet_alloc());
    // Input and output sizes match, so this only converts RGB24 to 4:2:0 YUV, whose halved chroma
    // planes are why the constructor demands even sizes.
    converter = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                               video->pix_fmt, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                               nullptr, nullptr);
    if (!converter) throw MovieError(path, "pictures cannot be converted");
  }

  void Drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
      const int r = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder needs more input; EOF means it is fully flushed after a null
      // frame.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r);
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      Check(av_interleaved_write_frame(format, packet));
    }
  }

  void Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    // A null frame puts the encoder into draining, handing out its remaining packets.
    Check(avcodec_send_frame(codec, frame));
    Drain(codec, stream);
  }
};

MovieWriter::MovieWriter(const std::string& path, const MovieSpec& spec) : d_(std::make_unique<Impl>()) {
  d_->path = path;
  d_->spec = spec;
  // A width of 161 is refused here, before any file is created.
  if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 || spec.framesPerSecond <= 0)
    throw MovieError(path, "pictures need an even size and a frame rate");
  d_->Open();
}

MovieWriter::~MovieWriter() = default;

void MovieWriter::AddPicture(const uint8_t* rgb) {
  Impl& d = *d_;
  d.Check(av_frame_make_writable(d.picture));
  const uint8_t* planes[1] = {rgb};
  // Rows are packed tightly: a width of 160 gives a stride of 480 bytes.
  const int strides[1] = {3 * d.spec.width};
  sws_scale(d.converter, planes, strides, 0, d.spec.height, d.picture->data, d.picture->linesize);
  d.picture->pts = d.pictures++;
  d.picture->quality = d.video->global_quality;
  d.Encode(d.video, d.videoStream, d.picture);
}

void MovieWriter::AddSound(const int16_t* data, int frames) {
  Impl& d = *d_;
  if (!d.sound || frames <= 0) return;
  // A fresh buffer sized to `frames` replaces the previous one, which the encoder may still
  // reference.
  av_frame_unref(d.samples);
  d.samples->format = AV_SAMPLE_FMT_S16;
  d.samples->sample_rate = d.spec.sampleRate;
  d.samples->nb_samples = frames;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  d.Check(av_channel_layout_copy(&d.samples->ch_layout, &stereo));
  d.Check(av_frame_get_buffer(d.samples, 0));
  // Packed 16-bit stereo takes 4 bytes per frame, so 100 frames copy 400 bytes into one plane.
  std::memcpy(d.samples->data[0], data, sizeof(int16_t) * 2 * static_cast<size_t>(frames));
  // pts counts sample frames: after two calls of 441 frames, the third starts at 882.
  d.samples->pts = d.soundFrames;
  d.soundFrames += frames;
  d.Encode(d.sound, d.soundStream, d.samples);
}

void MovieWriter::Finish() {
  Impl& d = *d_;
  if (d.finished) return;
  // Both encoders are flushed before the trailer so that no packet is lost.
  d.Encode(d.video, d.videoStream, nullptr);
  if (d.sound) d.Encode(d.sound, d.soundStream, nullptr);
  d.Check(av_write_trailer(d.format));
  d.finished = true;
  // finished is already set, so the destructor neither writes a trailer nor finds an open file.
  avio_closep(&d.format->pb);
}

}  // namespace kestel::platform
