#pragma once
// Pages, table files and page scripts, made when the benchmark runs.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

// A resource folder whose page defines KR with a readiness that resolves at once; body is
// added to the page's script.
fs::path resources(const fs::path& folder, const std::string& body = "");

// Page script for a normal-mode run: tells the benchmark that the page has loaded, and the size
// of its viewport, by saving the settings text "loaded WxH".
extern const char* const kLoaded;

// A resource folder holding the default game page from `web`, with `script` (bench/page/play.js)
// added after the page's own scripts; an empty `script` leaves the page as it ships.
fs::path gamePage(const fs::path& folder, const fs::path& web, const fs::path& script);

// Page script for the controller run: echoes each KR.pad call of the A button to the host, and
// after kPresses of them times 1,000 "rumble" requests, then posts "done".
std::string padScript();
constexpr int kPresses = 2000;
constexpr int kRumbles = 1000;

constexpr int kTables = 1000;
constexpr size_t kTableBytes = 20 * 1024;
constexpr size_t kBigTableBytes = 5 * 1024 * 1024;

// kTables files of kTableBytes each, "Table 0001.pinball" and on, JSON like a page's tables.
void tables(const fs::path& folder);

// `count` tables of a few bytes each, "Table 000001.pinball" and on.
void smallTables(const fs::path& folder, int count);
// `count` tables of `bytes` each, ASCII JSON.
void largeTables(const fs::path& folder, int count, size_t bytes);

// Self-test scripts. Each returns its figures as JSON text.
std::string startupScript();  // the page clock (ms since the epoch) at the first reply
std::string bridgeScript();   // µs per round trip: getSettings and playing, in a row and in flight
std::string libraryScript();  // ms per "list" and per "save" of a big table
// ms per "list" (as the shipped page asks for it) of `count` tables, and the longest round trip
// of a "getSettings" posted every 2 ms while one runs; then how long a table saved into the
// folder takes to reach the page through its tablesChanged and a new "list".
std::string largeLibraryScript(int count);
// Fetches the listing `listings` times, one after another, then lets the memory settle.
std::string peakScript(int listings);
// For the shipped page: waits until its menu shows the shipped tables and, with `count` tables in
// the library, one of them too, then for two frames drawn; answers the page clock then.
std::string menuScript(int count);
// On the shipped page: ms to open the editor on a table as large as the check takes, and ms of
// each frame's repaint while one of its parts is dragged.
std::string editorScript();

// A script whose messages callgrind counts: after each phase the page posts a message that both
// hosts refuse, and callgrind writes its counts as that refusal leaves the host. The first two
// marks close the start-up with setup, and the mark alone; each later one closes a phase.
struct Phase {
  std::string figure;  // the row the count belongs to; none for a warm-up
  std::string code;    // page script that posts `messages` messages
  int messages;
};
std::string countedScript(const std::string& setup, const std::vector<Phase>& phases);

// Page script that makes `big`, a table text of kBigTableBytes.
std::string bigTable();

}  // namespace bench