// Helpers for network tests: loopback sockets, free ports, game folders and child processes.
#pragma once
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A bound in real time on a wait for another process or the network, which a busy machine serves
// late: a wait is bounded by time, never by a count of turns that a fast machine runs through
// before the other side has even started.
class TDeadline {
 public:
  explicit TDeadline(std::chrono::milliseconds limit) : End(std::chrono::steady_clock::now() + limit) {}
  bool Passed() const { return std::chrono::steady_clock::now() >= End; }

 private:
  std::chrono::steady_clock::time_point End;
};

inline sockaddr_in InetAddress(uint32_t host, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(host);
  address.sin_port = htons(port);
  return address;
}

inline sockaddr_in Loopback(uint16_t port) { return InetAddress(INADDR_LOOPBACK, port); }

// A UDP socket bound on `host` (127.0.0.1 unless given) to a port the system picks; -1 when it
// cannot be bound.
inline int BoundUdpSocket(uint32_t host = INADDR_LOOPBACK) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in address = InetAddress(host, 0);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

inline uint16_t PortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// A UDP port nothing is bound to right now on any address (the system picks it): the game's host
// listens on every address, and a port taken only on another one would stop it with an error box.
inline uint16_t FreeUdpPort() {
  const int fd = BoundUdpSocket(INADDR_ANY);
  if (fd < 0) return 0;
  const uint16_t port = PortOf(fd);
  ::close(fd);
  return port;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The join code a host printed at the end of a join line to the file `output`, waited for up to
// `limit`; empty when none came.
inline std::string JoinCodeIn(const std::filesystem::path& output,
                              std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    const std::string text = ReadFile(output);
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = text.substr(start, end - start);
      if (line.find("join with: vantor --join ") != std::string::npos && line.find('/') != std::string::npos)
        return line.substr(line.rfind('/') + 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return {};
}

// A scratch folder for one process: the delivered settings files, scripts, output.
class TPlayerFolder {
 public:
  explicit TPlayerFolder(const std::string& role) {
    Path = std::filesystem::temp_directory_path() /
           ("vantor-net-" + std::to_string(::getpid()) + "-" + role + "-" + std::to_string(Counter()++));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    for (const auto& delivered : std::filesystem::directory_iterator(VANTOR_GAME_DIR))
      std::filesystem::copy_file(delivered.path(), Path / delivered.path().filename());
  }
  ~TPlayerFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path / name) << text; }
  std::string Read(const std::string& name) const { return ReadFile(Path / name); }
  std::filesystem::path Path;

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};

// A child process in a folder, its standard output in a file there; killed if still running when
// it goes.
class TChild {
 public:
  TChild(const std::vector<std::string>& argv, const std::filesystem::path& folder, const std::string& outputName) {
    std::fflush(nullptr);  // or the child writes out what the parent has buffered
    // Made before the fork: a child of a threaded process (the relay runs a thread) should only
    // make system calls, and the output file is opened as one.
    const std::string output = (folder / outputName).string();
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    Pid = ::fork();
    if (Pid == 0) {
      if (::chdir(folder.c_str()) != 0) _exit(127);
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) _exit(127);
      if (out != STDOUT_FILENO) ::close(out);
      ::execv(args[0], args.data());
      _exit(127);
    }
  }
  ~TChild() {
    if (Pid > 0 && !Done) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // The exit code, or -1 when it has not ended within the time (it is killed then).
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill(SIGKILL);
    return -1;
  }
  void Kill(int signal) {
    if (Pid <= 0 || Done) return;
    ::kill(Pid, signal);
    if (signal == SIGKILL) {
      ::waitpid(Pid, nullptr, 0);
      Done = true;
    }
  }
  pid_t Pid = -1;

 private:
  bool Done = false;
};

// A hosting script driver's output without the lines it prints first, while it waits for its guest
// ("Waiting for a player on port PORT", then how players on this network join, each at PORT with
// the join code and none at a loopback address): what its script printed. Output that does not open
// so comes back marked.
inline std::string AfterWaitingLines(const std::string& output, uint16_t port) {
  const std::string waiting = "Waiting for a player on port " + std::to_string(port) + "\n";
  if (output.rfind(waiting, 0) != 0) return "(the host did not say it waits) " + output;
  const std::string join = "Players on this network join with: vantor --join ";
  const std::string ending = ":" + std::to_string(port) + "/";
  std::size_t at = waiting.size();
  while (output.compare(at, join.size(), join) == 0 && output.find('\n', at) != std::string::npos) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end - at);
    const std::size_t portAt = line.rfind(ending);
    const bool atPort = portAt != std::string::npos && line.size() - portAt - ending.size() == 7;
    if (!atPort || line.compare(join.size(), 4, "127.") == 0) return "(a wrong join line: " + line + ") " + output;
    at = end + 1;
  }
  return output.substr(at);
}

}  // namespace nettest
