#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace Vaskel {

// Files dropped on the desktop window are word lists a parent brings: the gate first,
// then each is imported and the corner opens on its word lists page with the result.
class WordListDrop : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "WordListDrop"; }
  // Imports the files and opens the corner with what came of them. A file whose list
  // is stored already replaces it only if the parent says so.
  static void ImportAndShow(const std::vector<std::string>& files);
  static std::string ReplaceQuestion(const std::string& name);
  // The same for one list typed in by hand, under `name`.
  static void ImportTextAndShow(const std::string& name, const std::string& text);
  // A list typed on one line as the importer reads it, an entry a line.
  static std::string TypedLines(const std::string& typed);

 protected:
  void Update() override;
};

}  // namespace Vaskel
