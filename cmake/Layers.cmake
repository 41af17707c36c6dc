# The library layers of src/ and what each may use. Read by src/CMakeLists.txt to build the
# libraries and by cmake/CheckLayers.cmake, the test that fails on an include the graph does not
# allow. docs/ARCHITECTURE.md draws the same graph.
#
# Units are assigned by the first rule whose regular expression matches their path below src/
# without extension, so specific rules stand before the folder-wide ones. A unit belongs to a
# layer by what it depends on, not only by its folder: the scenes (LS_*) of every folder sit
# above the state and rendering units they drive, and the game-wide system state sits low
# although its folder also holds the title and save scenes.

set(KESTEL_LAYER_RULES
  "^common/"                                              kestel_common
  # Shared modules the player loads when first needed (platform/SharedModule.h): the movie
  # reader with FFmpeg, the synthesiser with FluidSynth. The movie writer the tools use links
  # FFmpeg itself.
  "^platform/FFmpegMovieReader$"                          kestel_movie
  "^platform/FluidSynthModule$"                           kestel_synth
  "^platform/(MovieFFmpeg|MovieWriter)$"                  kestel_ffmpeg
  "^platform/"                                            kestel_platform
  "^data/"                                                kestel_data
  "^interpreter/EventCode$|^world/MoveCode$"              kestel_codes
  "^kit/"                                                 kestel_kit
  "^shell/(HelperUtils|IniFile|UserSettings)$"            kestel_resources
  "^presentation/(GR_System|GR_ChipSet|GR_CharSet|TextFonts|ExFont|MapPicture)$" kestel_render
  "^game/LGD_System$"                                     kestel_state
  # The monsters of a battle play and draw battle animations: they sit with the windows.
  "^battlers/LGD_Monster$"                                kestel_ui
  "^battlers/"                                            kestel_battlers
  "^presentation/(UiContext|GameWindows|MessagePool|GR_Animation|LGD_Screen|LGD_Picture|LGD_Panorama|MessageWindow)$" kestel_ui
  "^game/(LGD_SaveData|SaveSections)$"                    kestel_gamestate
  "^(shell/LS_Base|shell/Transitions|shell/GameContext|shell/StartupFlags|shell/SceneCalls|[a-z]+/LS_[A-Za-z_]+|game/Logos)$" kestel_scenes
  "^(world|interpreter)/"                                 kestel_world
  "^battle/"                                              kestel_battle
  "^menus/"                                               kestel_scenes
  "^presentation/"                                        kestel_ui
  "^game/"                                                kestel_state
  "^shell/"                                               kestel_engine
  "^app/"                                                 kestel
)

# Direct dependencies; a layer may include the headers of every layer it reaches through them.
set(KESTEL_LAYER_DEPS_kestel_common     "")
set(KESTEL_LAYER_DEPS_kestel_platform   "kestel_common")
set(KESTEL_LAYER_DEPS_kestel_ffmpeg     "kestel_platform")
set(KESTEL_LAYER_DEPS_kestel_movie      "kestel_ffmpeg")
set(KESTEL_LAYER_DEPS_kestel_synth      "kestel_platform")
set(KESTEL_LAYER_DEPS_kestel_data       "kestel_codes;kestel_common")
set(KESTEL_LAYER_DEPS_kestel_codes      "kestel_common")
set(KESTEL_LAYER_DEPS_kestel_kit        "kestel_platform;kestel_common")
set(KESTEL_LAYER_DEPS_kestel_resources  "kestel_common")
set(KESTEL_LAYER_DEPS_kestel_render     "kestel_kit;kestel_data;kestel_resources")
set(KESTEL_LAYER_DEPS_kestel_state      "kestel_render")
set(KESTEL_LAYER_DEPS_kestel_battlers   "kestel_state")
set(KESTEL_LAYER_DEPS_kestel_ui         "kestel_battlers")
# Map events own parallel interpreters while commands move characters: one layer for both.
set(KESTEL_LAYER_DEPS_kestel_world      "kestel_ui;kestel_codes")
set(KESTEL_LAYER_DEPS_kestel_battle     "kestel_world")
set(KESTEL_LAYER_DEPS_kestel_gamestate  "kestel_battle")
set(KESTEL_LAYER_DEPS_kestel_scenes     "kestel_gamestate")
set(KESTEL_LAYER_DEPS_kestel_engine     "kestel_scenes")
set(KESTEL_LAYER_DEPS_kestel            "kestel_engine")

set(KESTEL_LAYERS kestel_common kestel_platform kestel_ffmpeg kestel_movie kestel_synth kestel_codes kestel_data kestel_kit
    kestel_resources kestel_render kestel_state kestel_battlers kestel_ui kestel_world
    kestel_battle kestel_gamestate kestel_scenes kestel_engine kestel)

# kestel_layer_of(PATH OUT): the layer of a unit, PATH relative to src/ (extension ignored).
function(kestel_layer_of path out)
  string(REGEX REPLACE "\\.[^./]*$" "" unit "${path}")
  set(rules ${KESTEL_LAYER_RULES})
  list(LENGTH rules n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rules ${i} pattern)
    list(GET rules ${j} layer)
    if(unit MATCHES "${pattern}")
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# kestel_layer_reach(LAYER OUT): LAYER and every layer it depends on, directly or not.
function(kestel_layer_reach layer out)
  set(reach ${layer})
  set(todo ${layer})
  while(todo)
    list(POP_FRONT todo current)
    foreach(dep ${KESTEL_LAYER_DEPS_${current}})
      if(NOT dep IN_LIST reach)
        list(APPEND reach ${dep})
        list(APPEND todo ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()
