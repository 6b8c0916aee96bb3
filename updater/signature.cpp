#include "updater/signature.h"

#include <glib.h>
#include <nettle/eddsa.h>

#include <optional>

#include "platform/glib/own.h"

namespace tw::updates {

namespace {

// The bytes the text holds in base64, when they are exactly the size asked for.
std::optional<std::string> decoded(const std::string& text, std::size_t size) {
  // Base64 of `size` bytes is at most this long; g_base64_decode reads whatever it is given.
  if (text.empty() || text.size() > (size + 2) / 3 * 4 + 2) return std::nullopt;
  gsize length = 0;
  glib::Own<guchar> bytes(g_base64_decode(text.c_str(), &length));
  if (!bytes || length != size) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

}  // namespace

bool signedBy(std::string_view data, const std::string& signature, const std::string& key) {
  auto pub = decoded(key, ED25519_KEY_SIZE);
  auto sig = decoded(signature, ED25519_SIGNATURE_SIZE);
  if (!pub || !sig) return false;
  return ed25519_sha512_verify(reinterpret_cast<const uint8_t*>(pub->data()), data.size(),
                               reinterpret_cast<const uint8_t*>(data.data()),
                               reinterpret_cast<const uint8_t*>(sig->data())) == 1;
}

}  // namespace tw::updates
