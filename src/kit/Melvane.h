// TMelvane: the audio library binding the game calls (music and sound effects). Every call can be
// written to an audio log (--audio-log), one line per call with its arguments, in call order.
// Owned by the root object; loaded at program entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Platform.h"

namespace kestel {

class TMelvane {
public:
  explicit TMelvane(platform::Platform& platform) : platform_(platform) {}
  ~TMelvane();
  TMelvane(const TMelvane&) = delete;
  TMelvane& operator=(const TMelvane&) = delete;

  // Program entry: makes the library usable. `packageFolder` is where a shared package keeps
  // its files (may be empty). False when the audio component cannot be set up at all.
  bool Load(const std::string& packageFolder);
  // Opens the audio log (empty path: none). Returns false when the file cannot be created.
  bool OpenLog(const std::string& path);

  void MelvaneCreate();
  void MelvaneInitMidi();
  void MelvaneInitWave();
  void MelvaneRelease();
  void MelvaneTermWave();
  void MelvanePlayMusic(const std::string& path);
  void MelvaneFadeInMusic(int ms);
  void MelvaneSetMusicVolume(int volume);
  void MelvaneSetMusicSpeed(int tempo);
  void MelvaneSetMusicPanpot(int balance);
  void MelvaneFadeOutMusic(int ms);
  void MelvaneStopMusic();
  bool MelvaneGetMusicPlaying();
  bool MelvaneGetMusicLooping();
  void MelvanePlaySoundEx(const std::string& path, int volume, int tempo, int balance);
  void MelvaneStopSound();
  void MelvaneReserveSound(const std::string& path);
  void MelvaneCancelSound(const std::string& path);
  int32_t MelvaneGetMidiTick();

private:
  void Log(const char* fmt, ...);

  platform::Platform& platform_;
  FILE* log_ = nullptr;
};

}  // namespace kestel
