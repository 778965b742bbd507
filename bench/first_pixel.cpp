// SPDX-License-Identifier: MIT
// Time from exec until a window's pixels are on the X server, seen from outside the
// process: the X server is asked for one screen pixel until it shows the colour that
// program paints there. No help from the program measured.
//
// usage: bench-first-pixel X Y --calibrate MS PROGRAM [ARGS...]
//          prints the colour at X,Y once PROGRAM has run MS milliseconds
//        bench-first-pixel X Y COLOUR PROGRAM [ARGS...]
//          prints the seconds from exec until X,Y shows COLOUR (hex, as --calibrate prints)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long PixelAt(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  xcb_get_image_reply_t* r =
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                                        static_cast<int16_t>(y), 1, 1, ~0U),
                          nullptr);
  if (!r) return -1;
  uint32_t pixel = 0;
  std::memcpy(&pixel, xcb_get_image_data(r), std::min<int>(4, xcb_get_image_data_length(r)));
  std::free(r);
  return pixel & 0xFFFFFF;
}

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const bool calibrate = argc >= 6 && std::strcmp(argv[3], "--calibrate") == 0;
  if (argc < 5 || (std::strcmp(argv[3], "--calibrate") == 0 && !calibrate)) {
    std::fprintf(stderr, "usage: %s X Y --calibrate MS PROGRAM [ARGS...] | X Y COLOUR PROGRAM...\n",
                 argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  // A server just started may refuse its first clients for a moment.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  for (int tries = 1; xcb_connection_has_error(c) && tries < 50; ++tries) {
    xcb_disconnect(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    c = xcb_connect(nullptr, nullptr);
  }
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "%s: no X server\n", argv[0]);
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (calibrate) {
    const pid_t pid = Start(argv + 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
    std::printf("%06lx\n", PixelAt(c, root, x, y));
    Stop(pid);
    return 0;
  }
  const long want = std::strtol(argv[3], nullptr, 16);
  if (PixelAt(c, root, x, y) == want) {
    std::fprintf(stderr, "%s: the screen shows %06lx already\n", argv[0], want);
    return 1;
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(argv + 4);
  // A poll every 200 us: often enough for a tenth of a millisecond, rarely enough to leave
  // the X server to the program.
  while (PixelAt(c, root, x, y) != want) {
    if (Clock::now() - start > std::chrono::seconds(10) || waitpid(pid, nullptr, WNOHANG) != 0) {
      std::fprintf(stderr, "%s: %06lx never showed\n", argv[0], want);
      Stop(pid);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Stop(pid);
  std::printf("%.6f\n", seconds);
  return 0;
}
