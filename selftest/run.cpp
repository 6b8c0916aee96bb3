#include "app/app.h"

namespace tw {

void App::runTest(const std::filesystem::path& script) {
  auto body = files.read(script).value_or("return 'no script'");
  web->call(body, Value::object(), [this](Result<Value> outcome) {
    auto result = outcome ? text(*outcome) : "FAILED " + outcome.error();
    (void)files.write(testing->out / "result.txt", result + "\n");
    ports_.shell.exit(0);
  });
}

}  // namespace tw
