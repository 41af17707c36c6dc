#include "kit/Melvane.h"

#include <cstdarg>

namespace kestel {

TMelvane::~TMelvane() {
  if (log_) std::fclose(log_);
}

bool TMelvane::Load(const std::string&) { return true; }

bool TMelvane::OpenLog(const std::string& path) {
  if (path.empty()) return true;
  log_ = std::fopen(path.c_str(), "w");
  return log_ != nullptr;
}

void TMelvane::Log(const char* fmt, ...) {
  if (!log_) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(log_, fmt, args);
  va_end(args);
  std::fputc('\n', log_);
  std::fflush(log_);
}

void TMelvane::MelvaneCreate() { Log("MelvaneCreate"); }
void TMelvane::MelvaneInitMidi() { Log("MelvaneInitMidi"); }
void TMelvane::MelvaneInitWave() { Log("MelvaneInitWave"); }
void TMelvane::MelvaneRelease() { Log("MelvaneRelease"); }
void TMelvane::MelvaneTermWave() { Log("MelvaneTermWave"); }
void TMelvane::MelvanePlayMusic(const std::string& path) { Log("MelvanePlayMusic %s", path.c_str()); }
void TMelvane::MelvaneFadeInMusic(int ms) { Log("MelvaneFadeInMusic %d", ms); }
void TMelvane::MelvaneSetMusicVolume(int v) { Log("MelvaneSetMusicVolume %d", v); }
void TMelvane::MelvaneSetMusicSpeed(int t) { Log("MelvaneSetMusicSpeed %d", t); }
void TMelvane::MelvaneSetMusicPanpot(int b) { Log("MelvaneSetMusicPanpot %d", b); }
void TMelvane::MelvaneFadeOutMusic(int ms) { Log("MelvaneFadeOutMusic %d", ms); }
void TMelvane::MelvaneStopMusic() { Log("MelvaneStopMusic"); }
bool TMelvane::MelvaneGetMusicPlaying() {
  Log("MelvaneGetMusicPlaying");
  return false;
}
bool TMelvane::MelvaneGetMusicLooping() {
  Log("MelvaneGetMusicLooping");
  return false;
}
void TMelvane::MelvanePlaySoundEx(const std::string& path, int volume, int tempo, int balance) {
  Log("MelvanePlaySoundEx %s %d %d %d", path.c_str(), volume, tempo, balance);
}
void TMelvane::MelvaneStopSound() { Log("MelvaneStopSound"); }
void TMelvane::MelvaneReserveSound(const std::string& path) { Log("MelvaneReserveSound %s", path.c_str()); }
void TMelvane::MelvaneCancelSound(const std::string& path) { Log("MelvaneCancelSound %s", path.c_str()); }
int32_t TMelvane::MelvaneGetMidiTick() {
  Log("MelvaneGetMidiTick");
  return 0;
}

}  // namespace kestel
