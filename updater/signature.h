#pragma once
// Ed25519 signatures over downloads, as appcasts carry them: key and signature in base64.

#include <string>
#include <string_view>

namespace tw::updates {

// Whether the signature (64 bytes in base64) is the key's (32 bytes in base64) over the data;
// anything that is not a key or a signature of the right size signs nothing.
bool signedBy(std::string_view data, const std::string& signature, const std::string& key);

}  // namespace tw::updates
