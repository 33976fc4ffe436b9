// What an asset holds, from its archive entry or, failing that, from its name.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

enum class AssetKind : uint8_t {
  Jpg = 0,
  Tga = 1,
  Ogg = 2,
  Srt = 3,
  Other = 4,
};

// Archive entry types 1 to 4 are kinds 0 to 3; every other type is Other.
AssetKind asset_kind_from_type(uint32_t type);

// The first of ".jpg", ".tga", ".ogg", ".srt" found anywhere in the name, case-sensitive:
// "x.ogg.jpg" is Jpg and "PIC.JPG" is Other, as the game's scripts expect.
AssetKind asset_kind_from_name(std::string_view name);

}  // namespace quorin
