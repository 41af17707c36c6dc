/*
 * TMelvane puts an audio engine behind the Melvane-named calls the game makes. Load creates the
 * engine, with clock-driven output when the platform is headless and device output otherwise. Each
 * call then writes a line to an optional log, brings the engine up to the platform's current
 * ticks, and passes the request on. When there is no engine, the calls still log but change
 * nothing, and the queries answer false or 0.
 */
#include "kit/Melvane.h"

#include <cstdarg>
#include <exception>

namespace kestel {

TMelvane::TMelvane(platform::Platform& platform) : platform_(platform) {}

TMelvane::~TMelvane() {
  // The engine is released explicitly before the log file is closed.
  engine_.reset();
  if (log_) std::fclose(log_);
}

// The folder argument is not needed: the audio engine is linked in, so loading only sets it up.
// Failing to set it up at all is the "not found" case.
bool TMelvane::Load(const std::string&) {
  // Any std::exception from building the engine is caught here, so no engine is kept and Load
  // returns false; every later call then skips the engine.
  try {
    engine_ = std::make_unique<platform::AudioEngine>(platform_.Headless() ? platform::AudioOutput::Clock
                                                                           : platform::AudioOutput::Device);
  } catch (const std::exception&) {
    engine_.reset();
    return false;
  }
  return true;
}

bool TMelvane::OpenLog(const std::string& path) {
  // An empty path asks for no log and still counts as success; log_ stays null, so Log writes
  // nothing.
  if (path.empty()) return true;
  // Mode "w" empties an existing file at this path.
  log_ = std::fopen(path.c_str(), "w");
  return log_ != nullptr;
}

void TMelvane::StartDeferredLoads() {
  if (engine_) engine_->StartMidiLoad();
}

void TMelvane::LogMark(const std::string& text) { Log("# %s", text.c_str()); }

void TMelvane::Log(const char* fmt, ...) {
  if (!log_) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(log_, fmt, args);
  va_end(args);
  // Each entry ends with its own newline and is flushed at once, so every entry written so far is
  // already in the file.
  std::fputc('\n', log_);
  std::fflush(log_);
}

void TMelvane::Sync() {
  // Sync runs at the start of every Melvane call, so the engine reaches the platform's current
  // tick count before the call acts.
  if (engine_) engine_->AdvanceTo(platform_.Ticks());
}

void TMelvane::MelvaneCreate() {
  Log("MelvaneCreate");
  Sync();
}

void TMelvane::MelvaneInitMidi() {
  Log("MelvaneInitMidi");
  Sync();
  // MIDI is set up only when SynthesizeMidi is set.
  if (engine_ && SynthesizeMidi) engine_->InitMidi();
}

void TMelvane::MelvaneInitWave() {
  Log("MelvaneInitWave");
  Sync();
  if (engine_) engine_->OpenOutput(platform_.Ticks());
}

void TMelvane::MelvaneRelease() {
  Log("MelvaneRelease");
  Sync();
  if (engine_) engine_->Shutdown();
}

void TMelvane::MelvaneTermWave() {
  Log("MelvaneTermWave");
  Sync();
  if (engine_) engine_->CloseOutput();
}

void TMelvane::MelvanePlayMusic(const std::string& path) {
  Log("MelvanePlayMusic %s", path.c_str());
  Sync();
  if (engine_) engine_->PlayMusic(path);
}

void TMelvane::MelvaneFadeInMusic(int ms) {
  Log("MelvaneFadeInMusic %d", ms);
  Sync();
  if (engine_) engine_->FadeInMusic(ms);
}

void TMelvane::MelvaneSetMusicVolume(int volume) {
  Log("MelvaneSetMusicVolume %d", volume);
  Sync();
  if (engine_) engine_->SetMusicVolume(volume);
}

void TMelvane::MelvaneSetMusicSpeed(int tempo) {
  Log("MelvaneSetMusicSpeed %d", tempo);
  Sync();
  if (engine_) engine_->SetMusicTempo(tempo);
}

void TMelvane::MelvaneSetMusicPanpot(int balance) {
  Log("MelvaneSetMusicPanpot %d", balance);
  Sync();
  if (engine_) engine_->SetMusicBalance(balance);
}

void TMelvane::MelvaneFadeOutMusic(int ms) {
  Log("MelvaneFadeOutMusic %d", ms);
  Sync();
  if (engine_) engine_->FadeOutMusic(ms);
}

void TMelvane::MelvaneStopMusic() {
  Log("MelvaneStopMusic");
  Sync();
  if (engine_) engine_->StopMusic();
}

bool TMelvane::MelvaneGetMusicPlaying() {
  Log("MelvaneGetMusicPlaying");
  Sync();
  // With no engine, the music reads as not playing.
  return engine_ && engine_->MusicPlaying();
}

bool TMelvane::MelvaneGetMusicLooping() {
  Log("MelvaneGetMusicLooping");
  Sync();
  return engine_ && engine_->MusicLooping();
}

void TMelvane::MelvanePlaySoundEx(const std::string& path, int volume, int tempo, int balance) {
  Log("MelvanePlaySoundEx %s %d %d %d", path.c_str(), volume, tempo, balance);
  Sync();
  if (engine_) engine_->PlaySound(path, volume, tempo, balance);
}

void TMelvane::MelvaneStopSound() {
  Log("MelvaneStopSound");
  Sync();
  if (engine_) engine_->StopSounds();
}

void TMelvane::MelvaneReserveSound(const std::string& path) {
  Log("MelvaneReserveSound %s", path.c_str());
  Sync();
  if (engine_) engine_->ReserveSound(path);
}

void TMelvane::MelvaneCancelSound(const std::string& path) {
  Log("MelvaneCancelSound %s", path.c_str());
  Sync();
  if (engine_) engine_->CancelSound(path);
}

int32_t TMelvane::MelvaneGetMidiTick() {
  Log("MelvaneGetMidiTick");
  Sync();
  // With no engine, the position reads 0.
  return engine_ ? engine_->MidiTick() : 0;
}

}  // namespace kestel
