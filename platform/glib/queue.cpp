#include "platform/glib/queue.h"

#include <algorithm>
#include <cmath>

namespace tw::glib {

namespace {

gboolean run(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

struct MainQueue::Delayed {
  MainQueue* queue;
  Ticket ticket;
  Task task;

  static gboolean fire(gpointer data) {
    auto* d = static_cast<Delayed*>(data);
    d->queue->sources_.erase(d->ticket);
    d->task();
    return G_SOURCE_REMOVE;
  }
  static void drop(gpointer data) { delete static_cast<Delayed*>(data); }
};

MainQueue::~MainQueue() {
  for (auto [ticket, source] : sources_) g_source_remove(source);
}

void MainQueue::post(Task task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run, new Task(std::move(task)), drop);
}

Ticket MainQueue::after(double seconds, Task task) {
  auto ms = static_cast<guint>(std::lround(std::max(0.0, seconds) * 1000));
  auto ticket = ++last_;
  auto* delayed = new Delayed{this, ticket, std::move(task)};
  sources_[ticket] = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, Delayed::fire, delayed, Delayed::drop);
  return ticket;
}

void MainQueue::cancel(Ticket ticket) {
  auto found = sources_.find(ticket);
  if (found == sources_.end()) return;
  auto source = found->second;
  sources_.erase(found);
  g_source_remove(source);
}

}  // namespace tw::glib
