#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fakes/queue.h"
#include "platform/queue.h"

namespace tw {
namespace {

TEST(MainSerial, RunsAtOnceOnTheMainThreadAndOneTaskAtATime) {
  fake::Queue main;
  MainSerial serial(main);
  std::vector<std::string> ran;
  serial.post([&] {
    ran.push_back("first begins");
    serial.post([&] { ran.push_back("second"); });
    ran.push_back("first ends");
  });
  serial.post([&] { ran.push_back("third"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"first begins", "first ends", "second", "third"}));
  EXPECT_EQ(main.drain(), 0) << "no turn of the main loop";
}

TEST(MainSerial, ATaskFromAnotherThreadRunsThroughTheMainQueue) {
  fake::Queue main;
  MainSerial serial(main);
  std::thread::id where;
  std::thread([&] { serial.post([&] { where = std::this_thread::get_id(); }); }).join();
  EXPECT_EQ(where, std::thread::id());
  main.drain();
  EXPECT_EQ(where, std::this_thread::get_id());
}

}  // namespace
}  // namespace tw
