/*
 * Decodes a table of compressed assets on a thread started at construction, then hands each entry
 * out once by its address.
 */
#include "host/predecoded_assets.h"

#include <utility>

namespace velora {

PredecodedAssets::PredecodedAssets(std::span<const CompressedAsset> table)
    : table_(table), decoding_(std::async(std::launch::async, [table] {
        std::vector<std::optional<DecodedAsset>> decoded;
        decoded.reserve(table.size());
        for (const CompressedAsset& asset : table) decoded.emplace_back(decompress_asset(asset));
        return decoded;
      })) {}

PredecodedAssets::~PredecodedAssets() {
  if (decoding_.valid()) decoding_.wait();
}

std::optional<DecodedAsset> PredecodedAssets::take(const CompressedAsset& asset) {
  // Entries are known by address; a copy of one is refused.
  if (table_.empty() || &asset < table_.data() || &asset >= table_.data() + table_.size()) return std::nullopt;
  // The first take waits and moves the results out; get leaves the future invalid, so later calls
  // skip this.
  if (decoding_.valid()) decoded_ = decoding_.get();
  return std::exchange(decoded_[static_cast<std::size_t>(&asset - table_.data())], std::nullopt);
}

}  // namespace velora
