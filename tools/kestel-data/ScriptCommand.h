// `kestel-data script FILE [--game DIR] [--encoding 932|1252]`: prints the event scripts of a
// map unit (every event and page) or the common events of a database the way an author reads
// them: one command per line by name, indented by its nesting, with named parameters.
#pragma once

#include <string>
#include <vector>

namespace kestel {

// `args` are the arguments after "script". Returns 0 on success, 1 when the file cannot be read,
// 2 for a usage error; messages go to stderr.
int RunScriptCommand(const std::vector<std::string>& args);

}  // namespace kestel
