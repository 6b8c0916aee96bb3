#include "app/app.h"
#include "storage/limits.h"

namespace tw {

void App::runTest(const std::filesystem::path& script) {
  auto body = files.read(script, kLargestText).value_or("return 'no script'");
  web->call(body, Value::object(), [this](Result<Value> outcome) {
    auto result = outcome ? text(*outcome) : "FAILED " + outcome.error();
    // A result nobody can read must not pass for a run that went well.
    if (auto written = files.write(testing->out / "result.txt", result + "\n"); !written) {
      ports_.shell.log("Tiltwick: the self-test result was lost: " + written.error());
      return ports_.shell.exit(1);
    }
    ports_.shell.exit(0);
  });
}

}  // namespace tw
