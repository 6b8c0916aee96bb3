#include "app/app.h"
#include "bridge/args.h"
#include "storage/limits.h"

namespace tw {

void App::getSettings(const Message&, Reply reply) {
  reply.value(files.read(settings(), kLargestText).value_or("{}"));
}

void App::setSettings(const Message& msg, Reply reply) {
  auto text = arg<Text>(msg, "json");
  if (text && text->view().size() > kLargestText) return reply.error(tooLarge());
  if (auto made = files.createFolders(support()); !made) return reply.error(made.error());
  if (auto written = files.write(settings(), text ? text->view() : "{}"); !written)
    return reply.error(written.error());
  reply.value(true);
}

}  // namespace tw
