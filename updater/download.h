#pragma once
// Downloading an item's file: written to a hidden file in the folder as it arrives, its length
// and Ed25519 signature checked from that file away from the main loop, and only then given its
// name.

#include <libsoup/soup.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/queue.h"
#include "platform/value.h"
#include "updater/feed.h"

namespace tw::updates {

// The largest download taken; a package of this program is a few MiB.
inline constexpr std::uint64_t kLargestDownload = std::uint64_t(512) << 20;

// Whether the enclosure can be downloaded and checked: signed, with a key to check it by, and a
// length the feed gives within the largest download.
bool downloadable(const Enclosure& file, const std::string& key);

// Fetches the enclosure within the seconds, given up once `stall` seconds pass without a byte, reporting the bytes so far as they arrive; then, on
// a thread of GIO's pool, checks it against the key and saves it under a free name in the
// folder. done runs once on the main thread with the saved file, or a sentence saying what went
// wrong; a file whose length or signature is wrong is never saved. Neither runs once the
// cancellable is cancelled, and nothing is saved after that.
void download(SoupSession* session, const Enclosure& file, const std::string& key,
              const std::filesystem::path& folder, GCancellable* cancellable, Queue& queue,
              unsigned seconds, unsigned stall,
              std::move_only_function<void(std::uint64_t, std::uint64_t)> progress,
              std::move_only_function<void(Result<std::filesystem::path>)> done);

// The name a downloaded file is saved under: the location's last part, or "Tiltwick update"
// when that is no safe file name.
std::string fileName(const std::string& location);

}  // namespace tw::updates
