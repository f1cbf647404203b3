#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace Vaskel {

// Files dropped on the desktop window are word lists a parent brings: the gate first,
// then each is imported and the corner opens on its word lists page with the result.
class WordListDrop : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "WordListDrop"; }
  // Imports the files and opens the corner with what came of them.
  static void ImportAndShow(const std::vector<std::string>& files);

 protected:
  void Update() override;
};

}  // namespace Vaskel
