#include "framework/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <sstream>
#include <utility>

#include "agent_pool.h"
#ifndef __EMSCRIPTEN__
#include "curl_agent.h"
#endif
#include "framework_events.h"
#ifdef __EMSCRIPTEN__
#include "web/fetch_transfer.h"
#endif

namespace vk::fw {

namespace {

// An answer this large is surely not one of ours; refusing it keeps a faulty or
// hostile server from exhausting memory.
constexpr size_t kMaxResponseBytes = 64u << 20;

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

#ifndef __EMSCRIPTEN__
struct Received {
  Bytes bytes;
  bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer. The limit is 64 *
// 1048576 = 67108864 bytes: a body of exactly that size passes, and the chunk that would exceed it
// is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  size_t n = size * count;
  if (received->bytes.size() + n > kMaxResponseBytes) {
    received->tooLarge = true;
    return 0;
  }
  received->bytes.insert(received->bytes.end(), data, data + n);
  return n;
}

// status stays 0 when no HTTP answer arrived. bytes may be filled on failure too, for instance
// with the body of an error page.
struct Outcome {
  bool ok = false;
  long status = 0;
  Bytes bytes;
  std::string error;
};

std::string DescribeFailure(CURLcode code, const std::string& detail, double timeout) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "time-out after " + FormatSeconds(timeout) + " s (" + detail + ")";
    case CURLE_COULDNT_CONNECT:
      return "connection refused or unreachable (" + detail + ")";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "host not found (" + detail + ")";
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "bad address (" + detail + ")";
    default:
      return detail;
  }
}

Outcome RunRequest(detail::CurlAgent& agent, const std::atomic<bool>& cancelled, const std::string& uri,
                   const std::optional<Bytes>& body, const std::map<std::string, std::string>& headers,
                   double timeout) {
  Outcome out;
  if (!agent.Valid()) {
    out.error = "libcurl could not create a transfer handle";
    return out;
  }
  CURL* easy = agent.Prepare();
  detail::ApplyCommonOptions(easy, timeout);
  if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0));
  curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
  Received received;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);

  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
  // Servers that do not answer "100 Continue" would otherwise stall larger posts by a second.
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  if (body) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body->empty() ? "" : reinterpret_cast<const char*>(body->data()));
  }

  CURLcode code = agent.Perform(cancelled);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
  std::string detail = agent.ErrorText(code);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(list);

  if (code == CURLE_WRITE_ERROR && received.tooLarge) {
    out.error = "answer larger than " + std::to_string(kMaxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    out.error = DescribeFailure(code, detail, timeout);
  } else if (out.status < 200 || out.status >= 300) {
    // Only a 2xx status carries the answer asked for; anything else left after the
    // redirects is a failure, whatever body came with it.
    out.error = "HTTP status " + std::to_string(out.status);
  } else {
    out.ok = true;
  }
  out.bytes = std::move(received.bytes);
  return out;
}
#endif


}  // namespace

WebRequestComponent::WebRequestComponent(int agentCount) : pool_(std::make_unique<detail::AgentPool>(agentCount)) {}

WebRequestComponent::~WebRequestComponent() { pool_->Stop(); }

void WebRequestComponent::OnDestroy() {
  // Workers are joined before the records go, so no post can outlive its owner.
  pool_->Stop();
  records_.clear();
  FrameworkComponent::OnDestroy();
}

int WebRequestComponent::AddWebRequest(const std::string& uri, std::optional<Bytes> postData,
                                       std::map<std::string, std::string> headers, std::string tag, int priority,
                                       engine::UserData userData) {
  const int serialId = nextSerialId_++;
  records_.emplace(serialId, Record{uri, std::move(tag), std::move(userData)});
  detail::AgentPool* pool = pool_.get();
  // A line break in a header would let the caller's text forge further headers.
  for (const auto& [name, value] : headers) {
    if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty()) {
      pool->PostFromWorker({serialId, true, [this, serialId, name = name] {
                              ReportFailure(serialId, "header '" + name + "' is empty or holds a line break", 0);
                            }});
      return serialId;
    }
  }
#ifdef __EMSCRIPTEN__
  (void)priority;
  pool->PostFromWorker({serialId, false, [this, serialId] { ReportStart(serialId); }});
  detail::StartFetch(*pool, serialId, uri, postData, headers, timeout_, kMaxResponseBytes,
             [this, serialId](long status, const std::string& error, Bytes bytes) {
               if (error.empty())
                 ReportSuccess(serialId, std::move(bytes), status);
               else
                 ReportFailure(serialId, error, status);
             });
#else
  const double timeout = timeout_;
  pool_->Submit(serialId, priority,
                [this, pool, serialId, uri, body = std::move(postData), headers = std::move(headers), timeout](
                    detail::CurlAgent& agent, const std::atomic<bool>& cancelled) {
                  pool->PostFromWorker({serialId, false, [this, serialId] { ReportStart(serialId); }});
                  Outcome out = RunRequest(agent, cancelled, uri, body, headers, timeout);
                  if (cancelled.load()) return;
                  pool->PostFromWorker({serialId, true, [this, serialId, out = std::move(out)]() mutable {
                                          if (out.ok)
                                            ReportSuccess(serialId, std::move(out.bytes), out.status);
                                          else
                                            ReportFailure(serialId, out.error, out.status);
                                        }});
                });
#endif
  return serialId;
}

// The lookup with at relies on Update having checked the id just before running the closure.
void WebRequestComponent::ReportStart(int serialId) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<WebRequestStartEventArgs>();
  e->serialId = serialId;
  e->uri = r.uri;
  e->userData = r.userData;
  Fire(std::move(e));
}

void WebRequestComponent::ReportSuccess(int serialId, Bytes bytes, long status) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<WebRequestSuccessEventArgs>();
  e->serialId = serialId;
  e->uri = r.uri;
  e->bytes = std::move(bytes);
  e->httpStatus = status;
  e->userData = r.userData;
  Fire(std::move(e));
}

void WebRequestComponent::ReportFailure(int serialId, const std::string& cause, long status) {
  const Record& r = records_.at(serialId);
  auto e = std::make_shared<WebRequestFailureEventArgs>();
  e->serialId = serialId;
  e->uri = r.uri;
  e->errorMessage = "web request " + std::to_string(serialId) + " to '" + r.uri + "' failed: " + cause;
  e->httpStatus = status;
  e->userData = r.userData;
  Fire(std::move(e));
}

// Returns false for an id that is unknown or already finished. Once the record is gone no further
// event fires for the request, even if its result was already posted.
bool WebRequestComponent::RemoveWebRequest(int serialId) {
  if (records_.erase(serialId) == 0) return false;
  pool_->Cancel(serialId);
  return true;
}

int WebRequestComponent::RemoveWebRequestsByTag(const std::string& tag) {
  // Ids are gathered first because RemoveWebRequest erases from the map being walked. An empty tag
  // matches the requests added with an empty tag.
  std::vector<int> ids;
  for (const auto& [id, r] : records_)
    if (r.tag == tag) ids.push_back(id);
  for (int id : ids) RemoveWebRequest(id);
  return static_cast<int>(ids.size());
}

int WebRequestComponent::RemoveAllWebRequests() {
  int n = static_cast<int>(records_.size());
  records_.clear();
  pool_->CancelAll();
  return n;
}

int WebRequestComponent::TotalAgentCount() const { return pool_->TotalAgentCount(); }
int WebRequestComponent::FreeAgentCount() const { return pool_->FreeAgentCount(); }
int WebRequestComponent::WaitingTaskCount() const { return pool_->WaitingTaskCount(); }

void WebRequestComponent::Update() {
  for (auto& post : pool_->TakePosts()) {
    // Posts of removed requests still arrive from the workers; they are dropped here.
    if (!records_.contains(post.serialId)) continue;
    post.deliver();
    // A handler may have removed the request during delivery; erasing by id then does nothing.
    if (post.final) records_.erase(post.serialId);
  }
}

void WebRequestComponent::Fire(std::shared_ptr<GameEventArgs> e) {
  detail::DispatchFrameworkEvent(this, *e, warnedNoEvents_, "WebRequestComponent");
}

}  // namespace vk::fw
