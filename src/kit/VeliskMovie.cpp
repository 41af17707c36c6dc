// TVeliskDraw::PlayMovie: movies shown in a rectangle of the board, decoded by the platform's
// movie reader, their sound streamed through the audio engine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "platform/AudioEngine.h"
#include "platform/MovieDecoder.h"

namespace kestel {

namespace {

// Sound frames fed at most per step, and the stream's room (a second).
constexpr int kSoundChunk = 2048;

// Everything a playing movie changes, put back however playing ends: a reset or the end of the
// program raised in a frame wait, or a movie error.
class TMovieSession {
public:
  TMovieSession(TVeliskDraw& draw, TVeliskBoard& board, const TRect& rect, bool& playing,
                TRect& shownRect, platform::AudioEngine*& audio)
      : draw_(draw), board_(board), rect_(rect), playing_(playing), shownRect_(shownRect), audio_(audio) {
    // The board under the movie, to show again afterwards.
    saved_.SetSize(board.Width(), board.Height());
    saved_.CopyBoard(0, 0, board.BoundsRect(), board);
    playing_ = true;
    shownRect_ = rect;
  }
  ~TMovieSession() {
    if (audio_) audio_->StopStream();
    audio_ = nullptr;
    board_.CopyBoard(rect_.Left, rect_.Top, rect_, saved_);
    playing_ = false;
    shownRect_ = TRect{};
    // The movie's frames were not the game's: its schedule starts afresh.
    draw_.ResetTiming();
  }
  TMovieSession(const TMovieSession&) = delete;
  TMovieSession& operator=(const TMovieSession&) = delete;

private:
  TVeliskDraw& draw_;
  TVeliskBoard& board_;
  TRect rect_;
  bool& playing_;
  TRect& shownRect_;
  platform::AudioEngine*& audio_;
  TVeliskBoard saved_;
};

}  // namespace

void TVeliskDraw::PlayMovie(const std::string& path, int left, int top, int width, int height) {
  if (!UseMovie || !board_ || moviePlaying_) return;
  platform::AudioEngine* engine = MovieSound ? MovieSound->Engine() : nullptr;
  const int rate = engine ? engine->SampleRate() : 44100;
  platform::MovieDecoder movie(path, rate);

  const TRect rect = Bounds(left, top, std::max(width, 0), std::max(height, 0));
  TMovieSession session(*this, *board_, rect, moviePlaying_, movieRect_, movieAudio_);
  std::shared_ptr<platform::AudioStream> stream;
  if (engine && movie.HasSound()) {
    stream = std::make_shared<platform::AudioStream>(static_cast<size_t>(rate));
    engine->StartStream(stream, platform_.Ticks());
    movieAudio_ = engine;
    if (!active_) engine->PauseStream(true);
  }

  // The picture is scaled to the whole rectangle, then the part on the board is copied.
  TVeliskBoard picture(rect.Width(), rect.Height());
  std::vector<float> sound(2 * kSoundChunk);
  int64_t clockMs = 0, soundFrames = 0;
  uint32_t last = platform_.Ticks();
  bool shown = false;
  for (;;) {
    if ((movie.AdvanceTo(clockMs) || !shown) && movie.HasPicture() && picture.Width() > 0 &&
        picture.Height() > 0) {
      movie.ScalePicture(picture.Pixels(), picture.Width(), picture.Height(), picture.Stride());
      board_->CopyBoard(rect.Left, rect.Top, picture.BoundsRect(), picture);
      shown = true;
    }
    // The sound is read up to a little past the picture whether or not it can be played, so
    // that the reader never holds more than that.
    const int64_t soundDue = (clockMs + kMovieSoundAheadMs) * rate / 1000;
    while (soundFrames < soundDue) {
      const int n = movie.ReadSound(sound.data(), static_cast<int>(std::min<int64_t>(kSoundChunk, soundDue - soundFrames)));
      if (n <= 0) break;
      if (stream) stream->Write(sound.data(), static_cast<size_t>(n));
      soundFrames += n;
    }
    Present();
    if (movie.EndedAt(clockMs)) break;
    WaitFrame();
    const uint32_t now = platform_.Ticks();
    clockMs += std::min<uint32_t>(now - last, kMaxMovieStepMs);
    last = now;
    // Without a device the engine mixes on the platform's clock; it is told the time here,
    // where no other audio call does it.
    if (engine) engine->AdvanceTo(now);
  }
}

}  // namespace kestel
