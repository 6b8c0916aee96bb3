// The page's own scripts, read from its folder: WebKit loads no module script that a file page
// names beside it, so the page imports its modules through "tiltwick:/page/...".
#include <algorithm>
#include <string_view>

#include "app/app.h"

namespace tw {
namespace {

constexpr std::string_view kPrefix = "/page/";
// Far above the largest of the page's scripts; a file larger than this is no script of its own.
constexpr std::uintmax_t kLargestScript = std::uintmax_t(4) << 20;

// A script name is plain folders and a file ending ".js": nothing that could lead out of the
// page's folder, nothing hidden.
bool scriptName(std::string_view name) {
  if (name.size() < 4 || !name.ends_with(".js")) return false;
  while (!name.empty()) {
    auto cut = name.find('/');
    auto part = name.substr(0, cut);
    if (part.empty() || part.front() == '.') return false;
    if (!std::ranges::all_of(part, [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.';
        }))
      return false;
    name = cut == std::string_view::npos ? std::string_view() : name.substr(cut + 1);
  }
  return true;
}

}  // namespace

bool App::pageScript(const std::string& address) { return address.starts_with(kPrefix); }

void App::script(const std::string& address, Reply reply) {
  auto name = std::string_view(address).substr(kPrefix.size());
  if (!scriptName(name)) return reply.error("no such script");
  auto& files = ports_.files;
  auto folder = files.resolved(resources_ / "web");
  auto file = files.resolved(folder / name);
  // A link inside the folder may not lead out of it.
  auto [end, _] = std::ranges::mismatch(folder, file);
  if (end != folder.end() || !files.isFile(file)) return reply.error("no such script");
  auto text = files.read(file, kLargestScript);
  if (!text) return reply.error(text.error());
  reply.value(std::move(*text));
}

}  // namespace tw
