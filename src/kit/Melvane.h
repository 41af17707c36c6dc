// TMelvane: the audio library binding the game calls (music and sound effects). Every call can be
// written to an audio log (--audio-log), one line per call with its arguments, in call order.
// Owned by the root object; loaded at program entry. The engine behind it is
// platform::AudioEngine; in headless runs it mixes on the platform's virtual clock, caught up at
// every call, so the playing, looping and tick answers repeat exactly from run to run.
//
// Units of the arguments (see platform/AudioMixer.h for the curves):
//   volume  0-100 percent of full scale; tempo percent of natural speed (10-400, games use
//   50-150); balance 0 left, 50 centre, 100 right; fade times in milliseconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/AudioEngine.h"
#include "platform/Platform.h"

namespace kestel {

class TMelvane {
public:
  explicit TMelvane(platform::Platform& platform);
  ~TMelvane();
  TMelvane(const TMelvane&) = delete;
  TMelvane& operator=(const TMelvane&) = delete;

  // Program entry: makes the library usable. `packageFolder` is where a shared package keeps
  // its files (may be empty). False when the audio component cannot be set up at all.
  bool Load(const std::string& packageFolder);
  // Opens the audio log (empty path: none). Returns false when the file cannot be created.
  bool OpenLog(const std::string& path);
  // Writes "# TEXT" into the audio log, to mark a point of the run (a screenshot) among the calls.
  void LogMark(const std::string& text);

  void MelvaneCreate();
  // Prepares the MIDI synthesiser, unless SynthesizeMidi is off.
  void MelvaneInitMidi();
  // Off: MIDI songs run their course (playing, looping and ticks as ever) without being
  // synthesised, and no SoundFont is loaded. The sweep plays so: synthesis would cost it most of
  // its time. Set before MelvaneInitMidi.
  bool SynthesizeMidi = true;
  // Starts loading what MelvaneInitMidi prepared (the SoundFont), once the first frame is shown.
  void StartDeferredLoads();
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

  // The engine once Load has succeeded (tests look at it); null before.
  platform::AudioEngine* Engine() { return engine_.get(); }

private:
  void Log(const char* fmt, ...);
  // Lets the clock-driven engine catch up with the platform's clock before a call acts.
  void Sync();

  platform::Platform& platform_;
  FILE* log_ = nullptr;
  std::unique_ptr<platform::AudioEngine> engine_;
};

}  // namespace kestel
