// The per-user settings file that stands in for the registry key "Software\Norwick\Vorlen":
// $XDG_CONFIG_HOME/kestel/settings.ini (default ~/.config/kestel/settings.ini), section [Vorlen].
// It is created, empty, when missing (as the key is), and never written otherwise.
// The environment variable KESTEL_RUNTIME_PACKAGE_PATH, when set, overrides the stored value.
#pragma once

#include <string>

namespace kestel {

// Path of the settings file (it may not exist yet).
std::string UserSettingsPath();

// Creates the settings file with an empty [Vorlen] section when it is missing. Failure (a
// read-only home) is silent: the value then reads as empty.
void EnsureUserSettings();

// The "RuntimePackagePath" value, or "" when neither the variable nor the file names one.
std::string ReadRuntimePackagePath();

}  // namespace kestel
