// SPDX-License-Identifier: MIT
// The IP page's service answering every look-up only after a delay, several at a time: for
// tests of how a batch runs side by side and how it stops.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

#include "core/charset.h"

namespace qirvo::test {

inline std::function<void(httplib::Server&)> SlowIpService(std::chrono::milliseconds delay,
                                                           size_t atOnce) {
  return [delay, atOnce](httplib::Server& s) {
    s.new_task_queue = [atOnce] { return new httplib::ThreadPool(atOnce); };
    s.Get("/", [](const auto&, auto& res) { res.set_content("ok", "text/plain"); });
    s.Get("/today.asp", [delay](const auto&, auto& res) {
      std::this_thread::sleep_for(delay);
      res.set_content(Gbk("<p>&nbsp;属于：<span class=\"bred\">某地</span></p>"), "text/html");
    });
  };
}

}  // namespace qirvo::test
