/*
 * Each task is moved to the heap and becomes a source of GLib's default main context, whose
 * destroy notify frees it whether it ran or was removed. Tasks from after() also get a ticket in
 * sources_, which leaves the map when the task fires or is cancelled. Posted and idle tasks have
 * no ticket and cannot be called off.
 */
#include "platform/glib/queue.h"

#include <algorithm>
#include <cmath>

#include "platform/glib/handover.h"
#include "platform/glib/own.h"

namespace tw::glib {

namespace {

gboolean run(gpointer data) {
  takeOver(data);
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

}  // namespace

struct MainQueue::Delayed {
  MainQueue* queue;
  Ticket ticket;
  Task task;

  static gboolean fire(gpointer data) {
    auto* d = static_cast<Delayed*>(data);
    // Forgotten before the task runs, so a task that cancels its own ticket or destroys the queue
    // does not touch the source being dispatched.
    d->queue->sources_.erase(d->ticket);
    d->task();
    return G_SOURCE_REMOVE;
  }
};

MainQueue::~MainQueue() {
  for (auto [ticket, source] : sources_) g_source_remove(source);
}

// Posted from any thread.
void MainQueue::post(Task task) {
  auto* held = new Task(std::move(task));
  handOver(held);
  g_idle_add_full(G_PRIORITY_DEFAULT, run, held, drop<Task>);
}

Ticket MainQueue::after(double seconds, Task task) {
  // To the nearest millisecond: 0.0014 s gives 1, 0.0016 s gives 2, and a negative delay gives 0.
  auto ms = static_cast<guint>(std::lround(std::max(0.0, seconds) * 1000));
  // The first ticket is 1, so 0 can stand for none: cancelling it finds nothing.
  auto ticket = ++last_;
  auto* delayed = new Delayed{this, ticket, std::move(task)};
  sources_[ticket] = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, Delayed::fire, delayed, drop<Delayed>);
  return ticket;
}

void MainQueue::cancel(Ticket ticket) {
  auto found = sources_.find(ticket);
  if (found == sources_.end()) return;
  auto source = found->second;
  sources_.erase(found);
  g_source_remove(source);
}

// Never early: a delay is rounded up to the next millisecond.
void MainQueue::whenIdle(double seconds, Task task) {
  auto* held = new Task(std::move(task));
  if (seconds <= 0) {
    g_idle_add_full(G_PRIORITY_LOW, run, held, drop<Task>);
    return;
  }
  g_timeout_add_full(G_PRIORITY_LOW, static_cast<guint>(std::ceil(seconds * 1000)), run, held, drop<Task>);
}

}  // namespace tw::glib
