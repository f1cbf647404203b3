/*
 * Drives one libcurl easy handle through a private multi handle, so a blocking transfer can be
 * interrupted from another thread. A caller checks Valid, configures the handle from Prepare,
 * calls Perform, then reads ErrorText before the next Prepare clears the message. Another thread
 * sets the cancel flag and then calls Wake to end the wait early.
 */
#include "curl_agent.h"

#include <mutex>

namespace vk::fw::detail {

namespace {
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

CurlAgent::CurlAgent() {
  GlobalInitOnce();
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
}

CurlAgent::~CurlAgent() {
  if (multi_) curl_multi_cleanup(multi_);
  if (easy_) curl_easy_cleanup(easy_);
}

CURL* CurlAgent::Prepare() {
  // Reset keeps the connection cache, so requests to one host reuse connections.
  curl_easy_reset(easy_);
  // An empty buffer lets ErrorText tell whether libcurl wrote a detailed message. The reset also
  // dropped the buffer option, so it is set again.
  errorBuffer_[0] = '\0';
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  return easy_;
}

CURLcode CurlAgent::Perform(const std::atomic<bool>& cancelled) {
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    if (cancelled.load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done) break;
    // The poll's own limit only paces the loop; the transfer's time-out ends it.
    curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
  }
  // Detached on each way out of the loop, so the next Perform can add the handle again.
  curl_multi_remove_handle(multi_, easy_);
  return result;
}

void CurlAgent::Wake() {
  // A wake-up sent between the flag check and the poll is not lost: libcurl makes the next poll
  // return at once.
  if (multi_) curl_multi_wakeup(multi_);
}

std::string CurlAgent::ErrorText(CURLcode code) const {
  if (errorBuffer_[0] != '\0') return errorBuffer_;
  return curl_easy_strerror(code);
}

void ApplyCommonOptions(CURL* easy, double timeoutSeconds) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Limits the connection phase alone: 2.5 gives 2500 ms, while 0 or less leaves libcurl's
  // default.
  long ms = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 0L;
  if (ms > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
}

}  // namespace vk::fw::detail
