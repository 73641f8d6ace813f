#include "host/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace velora {
namespace {

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetFree {
  void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetFree {
  void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct ConfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

using PatternOwner = std::unique_ptr<FcPattern, PatternFree>;
using FontSetOwner = std::unique_ptr<FcFontSet, FontSetFree>;

// Listing compares the family exactly, save for case and spaces, and with
// every name a font gives its family; it never substitutes a look-alike, as
// matching would.
bool has_family(FcConfig* config, FcObjectSet* wanted, const std::string& family) {
  const PatternOwner pattern(FcPatternCreate());
  if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
    return false;
  }
  const FontSetOwner fonts(FcFontList(config, pattern.get(), wanted));
  return fonts && fonts->nfont > 0;
}

}  // namespace

Result<std::vector<std::string>, std::string> installed_font_families(const std::vector<std::string>& families) {
  // The process-wide configuration, loaded on first use; a reference of our
  // own keeps it alive through the listing even if it is replaced meanwhile.
  const std::unique_ptr<FcConfig, ConfigRelease> config(FcConfigReference(nullptr));
  if (!config) return failure(std::string("fontconfig: the font configuration could not be loaded"));
  const std::unique_ptr<FcObjectSet, ObjectSetFree> wanted(FcObjectSetBuild(FC_FAMILY, nullptr));
  if (!wanted) return failure(std::string("io error: out of memory"));

  std::vector<std::string> installed;
  for (const std::string& family : families) {
    if (!family.empty() && has_family(config.get(), wanted.get(), family)) installed.push_back(family);
  }
  return installed;
}

}  // namespace velora
