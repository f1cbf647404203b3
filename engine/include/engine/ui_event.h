#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace vk::engine {

// A list of handlers a control calls, such as a button's onClick.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Handler handler) {
    int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }
  int ListenerCount() const { return static_cast<int>(handlers_.size()); }
  // Walks a copy: a handler that adds or removes listeners (a form closing itself from
  // its own button) changes the next call, not this one.
  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

}  // namespace vk::engine
