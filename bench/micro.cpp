// In-process figures of Tiltwick's own hot paths, with Google Benchmark: table names to file
// locations, the "list" reply built from 1,000 tables of 20 KB and turned into a page value, and
// the longest steps of reading an update feed of the largest size taken.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "driver/fixtures.h"
#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"
#include "platform/gtk/jsvalue.h"
#include "storage/names.h"
#include "updater/feed.h"
#include "updater/fetch.h"

namespace {

void tableFileName(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(tw::tableFileName(name));
}
BENCHMARK_CAPTURE(tableFileName, plain, "My Table");
BENCHMARK_CAPTURE(tableFileName, cleaned, " Día: A/B?  é.kickrail ");

void fileURL(benchmark::State& state) {
  tw::fake::Platform p;
  auto app = p.launched();
  app->fileURL("warm");  // the first use settles the tables folder
  for (auto _ : state) benchmark::DoNotOptimize(app->fileURL("My Table"));
}
BENCHMARK(fileURL);

// The library of the end-to-end figure, in the fake platform's tables folder.
struct Library {
  tw::fake::Platform p;
  std::unique_ptr<tw::App> app = p.launched();
  Library() { bench::tables(p.data() / "Tiltwick" / "Tables"); }

  // The reply comes from the library's worker by way of the main queue, both drained here.
  tw::Value list() {
    tw::fake::Replies replies;
    app->message(tw::fake::Message(tw::Value{{"op", "list"}}), replies.make());
    p.settle();
    if (replies.got.size() != 1 || !replies.got[0]) {
      std::fprintf(stderr, "micro: \"list\" gave no listing\n");
      std::exit(1);
    }
    return std::move(*replies.got[0]);
  }
};

void list(benchmark::State& state) {
  Library library;
  for (auto _ : state) benchmark::DoNotOptimize(library.list());
}
BENCHMARK(list)->Unit(benchmark::kMillisecond);

void listAsPageValue(benchmark::State& state) {
  Library library;
  auto value = library.list();
  auto context = tw::glib::own(jsc_context_new());
  for (auto _ : state) {
    auto js = tw::gtk::toJS(context.get(), value);
    benchmark::DoNotOptimize(js.get());
  }
}
BENCHMARK(listAsPageValue)->Unit(benchmark::kMillisecond);

// A feed of the largest size taken, all small items: the most work for the reader per byte.
std::string largestFeed() {
  const std::string item =
      "<item><title>Tiltwick</title><enclosure url='https://tiltwick.example/t.tar.gz' "
      "sparkle:version='1.2.3'/></item>";
  const std::string end = "</channel></rss>";
  std::string xml = "<rss xmlns:sparkle='" + std::string(tw::updates::kAppcastNamespace) + "'><channel>";
  while (xml.size() + item.size() + end.size() <= tw::updates::Limits{}.bytes) xml += item;
  return xml + end;
}

// Adds the feed's text from `from` to `to` in the pieces the fetch reads at a time.
void add(tw::updates::FeedReader& reader, std::string_view xml, std::size_t from, std::size_t to) {
  constexpr std::size_t kPiece = 64 * 1024;
  for (auto at = from; at < to; at += kPiece) reader.add(xml.substr(at, std::min(kPiece, to - at)));
}

// One piece as it arrives halfway through: each step of the main loop while the feed comes in.
void feedPiece(benchmark::State& state) {
  auto xml = largestFeed();
  auto half = xml.size() / 2;
  std::optional<tw::updates::FeedReader> reader;
  for (auto _ : state) {
    state.PauseTiming();
    reader.emplace();
    add(*reader, xml, 0, half);
    state.ResumeTiming();
    add(*reader, xml, half, half + 64 * 1024);
  }
}
BENCHMARK(feedPiece)->Unit(benchmark::kMillisecond);

// The step after the last piece: the newest item taken from what was read, and the reader let go.
void feedEnd(benchmark::State& state) {
  auto xml = largestFeed();
  tw::updates::Ours ours{*tw::updates::Version::parse("1.0"), std::nullopt};
  std::optional<tw::updates::FeedReader> reader;
  for (auto _ : state) {
    state.PauseTiming();
    reader.emplace();
    add(*reader, xml, 0, xml.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(tw::updates::newer(reader->items(), ours));
    reader.reset();
  }
}
BENCHMARK(feedEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
