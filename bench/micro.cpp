// In-process figures of Tiltwick's own hot paths, with Google Benchmark: table names to file
// locations, and the "list" reply built from 1,000 tables of 20 KB and turned into a page value.

#include <benchmark/benchmark.h>

#include "driver/fixtures.h"
#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"
#include "platform/gtk/jsvalue.h"
#include "storage/names.h"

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

  tw::Value list() {
    tw::fake::Replies replies;
    app->message(tw::fake::Message(tw::Value{{"op", "list"}}), replies.make());
    return std::move(*replies.got.at(0));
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
  JSCContext* context = jsc_context_new();
  for (auto _ : state) {
    JSCValue* js = tw::gtk::toJS(context, value);
    benchmark::DoNotOptimize(js);
    g_object_unref(js);
  }
  g_object_unref(context);
}
BENCHMARK(listAsPageValue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
