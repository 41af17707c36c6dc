// `kestel-data image FILE OUT`: converts a picture (BMP, PNG or XYZ, told apart by its bytes)
// into PNG or XYZ, chosen by the extension of OUT.
#pragma once

#include <string>
#include <vector>

namespace kestel {

// `args` are the arguments after "image". Returns 0 on success, 1 when the conversion fails,
// 2 for a usage error; messages go to stderr.
int RunImageCommand(const std::vector<std::string>& args);

}  // namespace kestel
