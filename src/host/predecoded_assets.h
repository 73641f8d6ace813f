// The page's files decoded ahead, on a thread of their own, while GTK starts
// and the web process is launched: the first requests of the page are then
// answered without decoding on the main loop.
#pragma once

#include <future>
#include <optional>
#include <span>
#include <vector>

#include "host/page_assets.h"

namespace velora {

class PredecodedAssets {
 public:
  // Starts decoding every entry of `table`, which must outlive this object.
  explicit PredecodedAssets(std::span<const CompressedAsset> table);
  // Waits for the decoding thread.
  ~PredecodedAssets();
  PredecodedAssets(const PredecodedAssets&) = delete;
  PredecodedAssets& operator=(const PredecodedAssets&) = delete;

  // The entry's decoded bytes, waiting for the thread if it is not done yet.
  // Each entry is handed out once, so its copy is freed as soon as the web
  // view has it; nullopt for an entry handed out before or not of `table`
  // (the caller decodes it itself). Called from one thread only.
  std::optional<DecodedAsset> take(const CompressedAsset& asset);

 private:
  std::span<const CompressedAsset> table_;
  std::future<std::vector<std::optional<DecodedAsset>>> decoding_;
  std::vector<std::optional<DecodedAsset>> decoded_;
};

}  // namespace velora
