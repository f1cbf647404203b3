#include "harness/reference_server.h"

#include "util/string_utils.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace vk::test {

std::string ReferenceServer::ExecutablePath() { return std::string(PINYINRUN_BINARY_DIR) + "/server/pinyinrun-server"; }

ReferenceServer::ReferenceServer(std::vector<std::string> args, int exitAfterSeconds, bool serveCommands) {
  int out[2];
  if (pipe(out) != 0) {
    error_ = "pipe failed";
    return;
  }
  std::vector<std::string> all{ExecutablePath(), "--port", "0", "--exit-after", std::to_string(exitAfterSeconds)};
  if (serveCommands) all.push_back("--serve-commands");
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    error_ = "cannot start " + all[0] + ": " + std::strerror(rc);
    pid_ = -1;
    close(out[0]);
    return;
  }
  // The first line names the port; wait a bounded time for it.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  auto colon = line.rfind(':');
  if (line.rfind("listening on http://", 0) == 0 && colon != std::string::npos)
    port_ = std::atoi(line.c_str() + colon + 1);
  if (port_ <= 0) error_ = "the server did not report its port (it said \"" + line + "\")";
}

ReferenceServer::~ReferenceServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string ReferenceServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

int ReferenceServer::ConnectLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string ReferenceServer::CommandForm(const std::string& envelope) {
  std::string form = "requestMsg=";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : Vaskel::StringUtils::CompressString(envelope)) {
    if (std::isalnum(c)) {
      form += static_cast<char>(c);
    } else {
      form += '%';
      form += kHex[c >> 4];
      form += kHex[c & 15];
    }
  }
  return form;
}

std::string ReferenceServer::Exchange(const std::string& request) const {
  int fd = ConnectLoopback(port_);
  if (fd < 0) return "";
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string response;
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return response;
}

std::string ReferenceServer::Get(const std::string& path) const {
  std::string response = Exchange("GET /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  auto body = response.find("\r\n\r\n");
  return body == std::string::npos ? "" : response.substr(body + 4);
}

std::string ReferenceServer::PostCommand(const std::string& command, const std::string& envelope) const {
  const std::string form = CommandForm(envelope);
  return Exchange("POST /" + command + ".action HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                  "lib-encoding: libVaskelZip\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                  "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form);
}

}  // namespace vk::test
