/*
 * Builds the list of SoundFont paths to try and makes the MIDI synth by loading the synthesiser
 * module, taking its one entry point and handing it those paths, so the module picks the first
 * SoundFont it accepts.
 */
#include "platform/AudioSynth.h"

#include <cstdlib>

#include "platform/SharedModule.h"

namespace kestel::platform {

std::vector<std::string> DefaultSoundFontCandidates() {
  std::vector<std::string> list;
  // An unset or empty variable adds nothing, so the fixed system places lead the list.
  if (const char* env = std::getenv("KESTEL_SOUNDFONT"); env && *env) list.emplace_back(env);
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                           "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2",
                           "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                           "/usr/share/sounds/sf3/MuseScore_General.sf3"})
    list.emplace_back(path);
  return list;
}

std::unique_ptr<AudioSynth> MakeAudioSynth(const std::string& modulePath, int sampleRate,
                                           const std::vector<std::string>& candidates, std::string& loaded,
                                           std::string& problem, const std::atomic<bool>* abandoned) {
  const std::vector<std::string> places =
      modulePath.empty() ? ModuleCandidates(ExecutableFolder(), kSynthModuleFile) : std::vector{modulePath};
  auto entry =
      reinterpret_cast<SynthEntry>(LoadModuleEntry(places, "synthesiser module", kSynthEntryName, problem));
  // Checked after the module maps but before the entry runs, since the SoundFont load is the slow
  // step.
  if (!entry || (abandoned && abandoned->load())) return nullptr;
  std::vector<const char*> paths;
  // These pointers stay valid because `candidates` outlives the call.
  for (const std::string& c : candidates) paths.push_back(c.c_str());
  char used[4096] = {};
  AudioSynth* synth = entry(kSynthSeamVersion, sampleRate, paths.data(), paths.size(), used, sizeof used);
  // `loaded` is touched only on success.
  if (synth) loaded = used;
  return std::unique_ptr<AudioSynth>(synth);
}

}  // namespace kestel::platform
