#include "framework/download.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "agent_pool.h"
#include "download_transfer.h"
#ifdef __EMSCRIPTEN__
#include "web/fetch_transfer.h"
#else
#include "curl_agent.h"
#endif
#include "engine/engine.h"
#include "framework_events.h"

namespace vk::fw {

namespace fs = std::filesystem;

#ifndef __EMSCRIPTEN__
namespace {

// What one attempt gathers; lives on the worker for the length of the transfer.
struct Sink {
  CURL* easy = nullptr;
  FILE* file = nullptr;
  int64_t offset = 0;   // bytes already in the file when the answer began
  int64_t written = 0;  // bytes of this answer already in the file
  int64_t total = 0;    // full size of the resource, 0 when unknown
  // WriteBody flushes once the buffer holds this many bytes; 1 flushes every non-empty chunk.
  int64_t flushSize = 1;
  std::vector<char> buffer;
  std::optional<int64_t> rangeStart;  // from the answer's Content-Range
  std::optional<int64_t> rangeTotal;
  bool checked = false;
  bool rangeMismatch = false;
  bool writeFailed = false;
  std::atomic<int64_t>* counter = nullptr;
  std::function<void(int64_t current, int64_t total)> onFlush;

  bool Flush() {
    if (buffer.empty()) return true;
    // fflush hands the bytes to the system, so the file length matches what was counted and a
    // later attempt can resume from it.
    if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size() || std::fflush(file) != 0) {
      writeFailed = true;
      return false;
    }
    written += static_cast<int64_t>(buffer.size());
    buffer.clear();
    if (onFlush) onFlush(offset + written, total);
    return true;
  }
};

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  std::string line(data, n);
  // A redirect's headers come first; only the final answer's range counts.
  if (line.rfind("HTTP/", 0) == 0) {
    sink->rangeStart.reset();
    sink->rangeTotal.reset();
  }
  static constexpr char kName[] = "content-range:";
  if (line.size() > sizeof(kName) && strncasecmp(line.c_str(), kName, sizeof(kName) - 1) == 0) {
    long long first = 0, last = 0, whole = 0;
    if (std::sscanf(line.c_str() + sizeof(kName) - 1, " bytes %lld-%lld/%lld", &first, &last, &whole) == 3) {
      sink->rangeStart = first;
      sink->rangeTotal = whole;
    } else if (std::sscanf(line.c_str() + sizeof(kName) - 1, " bytes %lld-%lld/*", &first, &last) == 2) {
      sink->rangeStart = first;
    }
  }
  return n;
}

// Decides where the body belongs before any of it is stored. A 206 must start exactly at offset:
// with 500 bytes in the file, a range starting at 0 is a mismatch, and RunDownload starts again
// from nothing. Another status, such as 200, carries the whole file, so old bytes are cut off and
// offset becomes 0.
void CheckAnswer(Sink& sink) {
  sink.checked = true;
  long status = 0;
  curl_easy_getinfo(sink.easy, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  curl_easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (status == 206) {
    if (!sink.rangeStart || *sink.rangeStart != sink.offset) {
      sink.rangeMismatch = true;
      return;
    }
    // Without a total in the header it is derived: 500 bytes on disk plus 300 announced gives 800;
    // an unknown length gives 0.
    sink.total = sink.rangeTotal ? *sink.rangeTotal : (length >= 0 ? sink.offset + length : 0);
    return;
  }
  if (sink.offset > 0) {
    // The server ignored the range and sends the whole file: start the file over.
    std::fflush(sink.file);
    if (ftruncate(fileno(sink.file), 0) != 0) {
      sink.writeFailed = true;
      return;
    }
    sink.offset = 0;
  }
  sink.total = length >= 0 ? length : 0;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  if (!sink->checked) CheckAnswer(*sink);
  if (sink->rangeMismatch || sink->writeFailed) return 0;
  sink->buffer.insert(sink->buffer.end(), data, data + n);
  if (sink->counter) sink->counter->fetch_add(static_cast<int64_t>(n));
  if (static_cast<int64_t>(sink->buffer.size()) >= sink->flushSize && !sink->Flush()) return 0;
  return n;
}

using Outcome = detail::TransferOutcome;
using Job = detail::TransferJob;

int64_t ExistingLength(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return 0;
  auto size = fs::file_size(p, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

void RemoveIfEmpty(const fs::path& p) {
  std::error_code ec;
  if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec) fs::remove(p, ec);
}

}  // namespace

detail::TransferOutcome detail::RunTransfer(CurlAgent& agent, const std::atomic<bool>& cancelled,
                                            const TransferJob& job) {
  Outcome out;
  if (!agent.Valid()) {
    out.error = "libcurl could not create a transfer handle";
    return out;
  }
  const fs::path target(job.path);
  const fs::path temp(job.path + DownloadComponent::kTempSuffix);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      out.error = "cannot create folder '" + target.parent_path().string() + "': " + ec.message();
      return out;
    }
  }

  // One restart from zero is allowed when what the temporary file holds does not fit
  // the resource any more (range refused or answered from elsewhere).
  for (int attempt = 0; attempt < 2; ++attempt) {
    Sink sink;
    sink.offset = ExistingLength(temp);
    const int64_t requestedOffset = sink.offset;
    sink.file = std::fopen(temp.c_str(), "ab");
    if (!sink.file) {
      out.error = "cannot open '" + temp.string() + "' for writing: " + std::strerror(errno);
      return out;
    }
    sink.flushSize = job.flushSize;
    sink.counter = job.counter;
    sink.onFlush = job.onFlush;

    CURL* easy = agent.Prepare();
    sink.easy = easy;
    detail::ApplyCommonOptions(easy, job.timeout);
    curl_easy_setopt(easy, CURLOPT_URL, job.uri.c_str());
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // A large file may take long; what counts is that data keeps coming.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1.0, std::ceil(job.timeout))));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    std::string range;
    if (requestedOffset > 0) {
      range = std::to_string(requestedOffset) + "-";
      curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    }

    CURLcode code = agent.Perform(cancelled);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string detail = agent.ErrorText(code);
    if (!sink.rangeMismatch) sink.Flush();  // keep what arrived, for a later resume
    const bool closeFailed = std::fclose(sink.file) != 0;

    if (cancelled.load()) return out;
    const bool restart = requestedOffset > 0 && attempt == 0 &&
                         (sink.rangeMismatch || (code == CURLE_HTTP_RETURNED_ERROR && status == 416));
    if (restart) {
      fs::remove(temp, ec);
      continue;
    }
    if (code == CURLE_OK && !sink.writeFailed && !closeFailed) {
      if (!sink.checked) CheckAnswer(sink);  // an empty body never reached WriteBody
      fs::rename(temp, target, ec);
      if (ec) {
        out.error = "cannot move '" + temp.string() + "' to '" + target.string() + "': " + ec.message();
        return out;
      }
      out.ok = true;
      out.length = sink.offset + sink.written;
      return out;
    }
    if (sink.writeFailed || closeFailed) {
      out.error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
      out.error = "HTTP status " + std::to_string(status);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      out.error = "time-out (" + detail + ")";
    } else if (code == CURLE_COULDNT_CONNECT) {
      out.error = "connection refused or unreachable (" + detail + ")";
    } else {
      out.error = detail;
    }
    RemoveIfEmpty(temp);
    return out;
  }
  out.error = "the server does not answer ranges consistently";
  return out;
}

#endif

#ifdef __EMSCRIPTEN__
namespace {
// Through the temporary name, so a reader never finds half a file under the real one.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + DownloadComponent::kTempSuffix;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    why = "cannot write '" + temp + "': " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    why = "cannot write '" + temp + "'";
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) why = "cannot rename '" + temp + "' to '" + path + "': " + ec.message();
  return !ec;
}
}  // namespace
#endif

DownloadComponent::DownloadComponent(int agentCount)
    : pool_(std::make_unique<detail::AgentPool>(agentCount)),
      receivedBytes_(std::make_shared<std::atomic<int64_t>>(0)) {}

DownloadComponent::~DownloadComponent() { pool_->Stop(); }

void DownloadComponent::OnDestroy() {
  pool_->Stop();
  records_.clear();
  FrameworkComponent::OnDestroy();
}

int DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::string tag,
                                   int priority, engine::UserData userData) {
  const int serialId = nextSerialId_++;
  detail::AgentPool* pool = pool_.get();
  // Two transfers appending to one temporary file would interleave their bytes.
  for (const auto& [otherId, other] : records_) {
    if (other.path == downloadPath) {
      pool->PostFromWorker({serialId, true, [this, serialId, otherId = otherId] {
                              ReportFailure(serialId, "the path is already being downloaded by download " +
                                                          std::to_string(otherId));
                            }});
      records_.emplace(serialId, Record{downloadPath, downloadUri, std::move(tag), std::move(userData)});
      return serialId;
    }
  }
  records_.emplace(serialId, Record{downloadPath, downloadUri, std::move(tag), std::move(userData)});
#ifdef __EMSCRIPTEN__
  // The whole answer arrives in memory and is written at once, so there is no partial
  // file to resume; the start and the end are reported as on the desktop.
  (void)priority;
  pool->PostFromWorker({serialId, false, [this, serialId] { ReportStart(serialId, 0); }});
  detail::StartFetch(*pool, serialId, downloadUri, std::nullopt, {}, timeout_, size_t{1} << 30,
                     [this, serialId, path = downloadPath](long, const std::string& error, std::vector<uint8_t> bytes) {
                       if (!error.empty()) return ReportFailure(serialId, error);
                       std::string why;
                       if (!WriteWhole(path, bytes, why)) return ReportFailure(serialId, why);
                       receivedBytes_->fetch_add(static_cast<int64_t>(bytes.size()));
                       ReportSuccess(serialId, static_cast<int64_t>(bytes.size()));
                     });
#else
  Job job{downloadPath, downloadUri, timeout_, flushSize_, receivedBytes_.get(), {}};
  pool_->Submit(serialId, priority, [this, pool, serialId, job = std::move(job)](
                                        detail::CurlAgent& agent, const std::atomic<bool>& cancelled) mutable {
    const int64_t startLength = ExistingLength(job.path + kTempSuffix);
    pool->PostFromWorker({serialId, false, [this, serialId, startLength] { ReportStart(serialId, startLength); }});
    job.onFlush = [this, pool, serialId](int64_t current, int64_t total) {
      pool->PostFromWorker(
          {serialId, false, [this, serialId, current, total] { ReportUpdate(serialId, current, total); }});
    };
    Outcome out = detail::RunTransfer(agent, cancelled, job);
    if (cancelled.load()) return;
    pool->PostFromWorker({serialId, true, [this, serialId, out = std::move(out)] {
                            if (out.ok)
                              ReportSuccess(serialId, out.length);
                            else
                              ReportFailure(serialId, out.error);
                          }});
  });
#endif
  return serialId;
}

// Expects the record to exist, which Update checks before delivering; at() throws otherwise. The
// event is filled before Fire, because a handler may remove the download and leave r dangling.
void DownloadComponent::ReportStart(int serialId, int64_t length) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<DownloadStartEventArgs>();
  e->serialId = serialId;
  e->downloadPath = r.path;
  e->downloadUri = r.uri;
  e->currentLength = length;
  e->userData = r.userData;
  Fire(std::move(e));
}

void DownloadComponent::ReportUpdate(int serialId, int64_t current, int64_t total) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<DownloadUpdateEventArgs>();
  e->serialId = serialId;
  e->downloadPath = r.path;
  e->downloadUri = r.uri;
  e->currentLength = current;
  e->totalLength = total;
  // 250 of 1000 bytes gives 0.25; an unknown total gives 0 and avoids a division by zero.
  e->progress = total > 0 ? static_cast<float>(static_cast<double>(current) / static_cast<double>(total)) : 0.f;
  e->userData = r.userData;
  Fire(std::move(e));
}

void DownloadComponent::ReportSuccess(int serialId, int64_t length) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<DownloadSuccessEventArgs>();
  e->serialId = serialId;
  e->downloadPath = r.path;
  e->downloadUri = r.uri;
  e->currentLength = length;
  e->userData = r.userData;
  Fire(std::move(e));
}

void DownloadComponent::ReportFailure(int serialId, const std::string& cause) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<DownloadFailureEventArgs>();
  e->serialId = serialId;
  e->downloadPath = r.path;
  e->downloadUri = r.uri;
  e->errorMessage = "download " + std::to_string(serialId) + " of '" + r.uri + "' to '" + r.path + "' failed: " + cause;
  e->userData = r.userData;
  Fire(std::move(e));
}

bool DownloadComponent::RemoveDownload(int serialId) {
  // With the record gone, posts already queued for this id are skipped, so no further event is
  // fired for it.
  if (records_.erase(serialId) == 0) return false;
  pool_->Cancel(serialId);
  return true;
}

int DownloadComponent::RemoveAllDownloads() {
  int n = static_cast<int>(records_.size());
  records_.clear();
  pool_->CancelAll();
  return n;
}

int DownloadComponent::TotalAgentCount() const { return pool_->TotalAgentCount(); }
int DownloadComponent::FreeAgentCount() const { return pool_->FreeAgentCount(); }
int DownloadComponent::WaitingTaskCount() const { return pool_->WaitingTaskCount(); }

void DownloadComponent::Update() {
  MeasureSpeed();
  for (auto& post : pool_->TakePosts()) {
    // Checked for each post, because delivering an earlier one may have removed this record.
    if (!records_.contains(post.serialId)) continue;
    post.deliver();
    if (post.final) records_.erase(post.serialId);
  }
}

void DownloadComponent::MeasureSpeed() {
  speedWindowSeconds_ += GetEngine().GetClock().unscaledDeltaTime;
  if (speedWindowSeconds_ < 1.0) return;
  const int64_t now = receivedBytes_->load();
  // The window lasts at least one second, and the real length divides: 3,000,000 new bytes in 1.5
  // s give 2,000,000 bytes per second.
  currentSpeed_ = static_cast<double>(now - speedBytesMark_) / speedWindowSeconds_;
  speedBytesMark_ = now;
  speedWindowSeconds_ = 0;
}

void DownloadComponent::Fire(std::shared_ptr<GameEventArgs> e) {
  detail::DispatchFrameworkEvent(this, *e, warnedNoEvents_, "DownloadComponent");
}

}  // namespace vk::fw
