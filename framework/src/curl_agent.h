#pragma once
#include <curl/curl.h>

#include <atomic>
#include <string>

namespace vk::fw::detail {

// One transfer slot: an easy handle driven through its own multi handle, so a
// transfer blocked in the network can be woken and abandoned at once instead of
// waiting for libcurl's next progress callback.
class CurlAgent {
 public:
  CurlAgent();
  ~CurlAgent();
  CurlAgent(const CurlAgent&) = delete;
  CurlAgent& operator=(const CurlAgent&) = delete;

  bool Valid() const { return easy_ != nullptr && multi_ != nullptr; }
  // The handle to configure for the next transfer; options of the previous one are reset.
  CURL* Prepare();
  // Runs the configured transfer until it ends or `cancelled` becomes true
  // (then CURLE_ABORTED_BY_CALLBACK). The transfer's own time-outs bound it.
  CURLcode Perform(const std::atomic<bool>& cancelled);
  // Makes a Perform in progress look at its cancel flag now; safe from any thread.
  void Wake();
  // libcurl's detailed message of the last transfer, or its generic text for `code`.
  std::string ErrorText(CURLcode code) const;

 private:
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

// Restricts a handle to plain and secure HTTP, follows a few redirects within
// them, and keeps certificate verification on.
void ApplyCommonOptions(CURL* easy, double timeoutSeconds);

}  // namespace vk::fw::detail
