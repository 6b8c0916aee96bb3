#include "app/app.h"
#include "storage/limits.h"

namespace tw {

SelfTest::SelfTest(App& app, Testing paths, Files& files, Queue& queue, Shell& shell, std::filesystem::path cwd)
    : app_(app), paths_(std::move(paths)), files_(files), queue_(queue), shell_(shell), cwd_(std::move(cwd)) {}

void SelfTest::run() {
  auto body = files_.read(paths_.script, kLargestText).value_or("return 'no script'");
  app_.web->call(body, Value::object(), [this](Result<Value> outcome) {
    auto result = outcome ? text(*outcome) : "FAILED " + outcome.error();
    // A result nobody can read must not pass for a run that went well.
    if (auto written = files_.write(paths_.out / "result.txt", result + "\n"); !written) {
      shell_.log("Tiltwick: the self-test result was lost: " + written.error());
      return shell_.exit(1);
    }
    shell_.exit(0);
  });
}

}  // namespace tw
