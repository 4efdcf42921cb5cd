// Helpers for tests of the real game's windows under Xvfb: screenshots, commands, processes.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace windowtest {

using namespace std::chrono_literals;

// A screenshot of the game's client area, 640 x 480, as RGB bytes.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
  const unsigned char* At(int x, int y) const { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }
  // Pixels in [left, right) x [top, bottom) that satisfy the test.
  int Count(int left, int top, int right, int bottom,
            const std::function<bool(const unsigned char*)>& test) const {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, Height); ++y)
      for (int x = std::max(left, 0); x < std::min(right, Width); ++x) count += test(At(x, y)) ? 1 : 0;
    return count;
  }
  long Brightness(int left, int top, int right, int bottom) const {
    long sum = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) sum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
    return sum;
  }
};

// The main menu's title, at (263, 133)-(365, 157).
inline bool MenuTitleShows(const Picture& p) {
  return p.Width == 640 && p.Count(263, 133, 365, 157, [](const unsigned char* q) { return q[0] > 120; }) > 100;
}

inline bool ShipGrey(const unsigned char* p) {
  return p[0] > 110 && p[1] > 110 && p[2] > 110 && std::abs(p[0] - p[2]) < 60;
}

// Waits until `happened` holds, looking every 100 ms, for at most `limit`: a machine busy with other
// work runs the game's frames late, so a test waits for what it expects rather than a fixed time.
// Whether it happened.
inline bool WaitFor(const std::function<bool()>& happened, std::chrono::milliseconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (happened()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
}

// Holds a key (an X keysym) in the focused window until `happened` holds, for at most `limit`: the
// menu samples its keys ten times a second, and a busy machine runs those samples late, so a short
// press may go unseen. Whether it happened.
inline bool HoldUntil(const std::string& key, const std::function<bool()>& happened,
                      std::chrono::milliseconds limit = 30s);

// Runs a command and returns what it printed; no command may hang the test for long.
inline std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(("timeout 20 " + command).c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& directory = "") {
  // Everything the child needs is made before the fork: a child of a threaded process should only
  // change directory and exec.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(100ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A screenshot of one window of the given display.
inline Picture ShotOf(const std::string& display, const std::string& window) {
  const std::string ppm = Shell("import -display " + display + " -window " + window + " -depth 8 ppm:- 2>/dev/null");
  Picture picture;
  int maxValue = 0, consumed = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.Width, &picture.Height, &maxValue, &consumed) == 3) {
    picture.Rgb.assign(ppm.begin() + consumed + 1, ppm.end());
    picture.Rgb.resize(static_cast<size_t>(picture.Width) * picture.Height * 3);
  }
  return picture;
}

// The visible game window of a process, looked up afresh each time: while a game starts, SDL may
// replace the first window it made (a renderer that wants another kind), so an id kept from then
// can name a window that is gone. Up to two minutes, as a machine busy with other work has been
// seen to take more than half a minute to start a game.
inline std::string WaitForWindowOf(pid_t game) {
  for (int attempt = 0; attempt < 1200; ++attempt) {
    const std::string ids = Shell("xdotool search --all --onlyvisible --pid " + std::to_string(game) +
                                  " --name '^Vantor by' 2>/dev/null");
    // Windows are listed bottom to top, so a replacement comes last.
    const std::size_t end = ids.find_last_not_of('\n');
    if (end != std::string::npos) {
      const std::size_t newline = ids.rfind('\n', end);
      const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
      return ids.substr(begin, end + 1 - begin);
    }
    std::this_thread::sleep_for(100ms);
  }
  return "";
}

// Starts an X server with one screen of the given size ("1024x768") on a display number the
// server picks itself, so that it never meets another X server of this machine, waits until it
// answers, and makes it the display of this process and of the games it starts: real windows,
// whose X and D-Bus client libraries' leaks are not the game's.
inline pid_t StartXServer(std::string& display, const std::string& size) {
  int numberPipe[2];
  if (pipe2(numberPipe, O_CLOEXEC) != 0) return 0;
  // The write end the server inherits: a copy without close-on-exec.
  const int numberFd = fcntl(numberPipe[1], F_DUPFD, 0);
  // Without -noreset the server starts over whenever its last client leaves, as the readiness
  // check below does, and a game connecting just then finds no display.
  const pid_t server = Spawn({"Xvfb", "-displayfd", std::to_string(numberFd), "-noreset", "-screen", "0", size + "x24",
                              "-nolisten", "tcp"});
  close(numberFd);
  close(numberPipe[1]);
  std::string number;
  pollfd readable{numberPipe[0], POLLIN, 0};
  char digit = 0;
  while (poll(&readable, 1, 20000) == 1 && read(numberPipe[0], &digit, 1) == 1 && digit != '\n') number += digit;
  close(numberPipe[0]);
  display = ":" + number;
  for (int i = 0; i < 100 && Shell("xdpyinfo -display " + display + " >/dev/null 2>&1 && echo up") != "up\n"; ++i)
    std::this_thread::sleep_for(100ms);
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  return server;
}

inline bool HoldUntil(const std::string& key, const std::function<bool()>& happened, std::chrono::milliseconds limit) {
  Shell("xdotool keydown " + key);
  const bool done = WaitFor(happened, limit);
  Shell("xdotool keyup " + key);
  return done;
}

}  // namespace windowtest
