/*
 * Maps an archive's type number or a name's text to the kind of asset.
 */
#include "archive/asset_kind.h"

namespace quorin {

AssetKind asset_kind_from_type(uint32_t type) {
  if (type >= 1 && type <= 4) return static_cast<AssetKind>(type - 1);
  return AssetKind::Other;
}

AssetKind asset_kind_from_name(std::string_view name) {
  static constexpr std::string_view SUFFIXES[] = {".jpg", ".tga", ".ogg", ".srt"};
  // The index doubles as the enum value, so SUFFIXES must keep AssetKind's order.
  for (uint8_t i = 0; i < 4; ++i) {
    if (name.find(SUFFIXES[i]) != std::string_view::npos) return static_cast<AssetKind>(i);
  }
  return AssetKind::Other;
}

}  // namespace quorin
