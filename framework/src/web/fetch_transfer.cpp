#include "web/fetch_transfer.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "agent_pool.h"
#include "web/live_pools.h"

namespace vk::fw::detail {

namespace {

// A fetch's own record of whom to tell; freed with the fetch.
struct FetchContext {
  AgentPool* pool;
  int serialId;
  double timeout;
  size_t maxBytes;
  FetchDone done;
};

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

void FinishFetch(emscripten_fetch_t* fetch) {
  auto* context = static_cast<FetchContext*>(fetch->userData);
  const long status = fetch->status;
  std::vector<uint8_t> bytes;
  std::string error;
  if (fetch->numBytes > context->maxBytes) {
    error = "the answer is larger than " + std::to_string(context->maxBytes) + " bytes";
  } else if (fetch->data && fetch->numBytes > 0) {
    const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
    bytes.assign(data, data + fetch->numBytes);
  }
  emscripten_fetch_close(fetch);
  // The browser tells a page nothing more of a failed connection than a status of 0.
  if (status == 0)
    error = "no answer: the server is unreachable, refused the page's origin or took longer than " +
            FormatSeconds(context->timeout) + " s";
  else if (status < 200 || status >= 300)
    error = "HTTP status " + std::to_string(status);
  if (IsLivePool(context->pool))
    context->pool->PostFromWorker({context->serialId, true,
                                   [done = std::move(context->done), status, error, bytes = std::move(bytes)]() mutable {
                                     done(status, error, std::move(bytes));
                                   }});
  delete context;
}

}  // namespace

void StartFetch(AgentPool& pool, int serialId, const std::string& uri, const std::optional<std::vector<uint8_t>>& body,
                const std::map<std::string, std::string>& headers, double timeoutSeconds, size_t maxBytes,
                FetchDone done) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, body ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  if (timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000.0);
  std::vector<const char*> list;
  for (const auto& [name, value] : headers) {
    list.push_back(name.c_str());
    list.push_back(value.c_str());
  }
  list.push_back(nullptr);
  attr.requestHeaders = list.data();
  if (body) {
    attr.requestData = reinterpret_cast<const char*>(body->data());
    attr.requestDataSize = body->size();
  }
  attr.userData = new FetchContext{&pool, serialId, timeoutSeconds, maxBytes, std::move(done)};
  attr.onsuccess = FinishFetch;
  attr.onerror = FinishFetch;
  // The request is sent within this call, so the headers and the body need not outlive it.
  emscripten_fetch(&attr, uri.c_str());
}

}  // namespace vk::fw::detail
