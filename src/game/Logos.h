// The program's own pictures "LOGO1", "LOGO2" and "LOGO3": the three 320 x 240 logos the title
// scene shows once per run, held as XYZ bytes. The build paints them with tools/kestel-logo-gen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestel {

// The XYZ bytes of the named logo; empty for any other name.
std::span<const uint8_t> LogoResource(std::string_view name);

}  // namespace kestel
