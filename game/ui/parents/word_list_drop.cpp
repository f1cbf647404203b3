#include "ui/parents/word_list_drop.h"

#include "engine/engine.h"
#include "engine/input_system.h"
#include "framework/resource.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "ui/parents/parent_corner_form.h"
#include "ui/parents/parent_gate_form.h"
#include "ui/pause_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

void WordListDrop::Update() {
  auto* engine = vk::engine::Engine::Current();
  auto* ui = GameEntry::UI();
  if (!engine || !ui) return;
  auto files = engine->Service<vk::engine::InputSystem>().TakeDroppedFiles();
  if (files.empty()) return;
  // A corner already open (the gate passed) takes the files at once.
  if (UIExtension::HasUIForm(*ui, UIFormId::ParentCornerForm)) {
    ImportAndShow(files);
    return;
  }
  UIExtension::OpenUIForm(*ui, UIFormId::ParentGateForm, ParentGateRequest{[files] { ImportAndShow(files); }});
}

namespace {
std::string Joined(const std::string& message, const std::string& more) {
  return message.empty() ? more : message + "\n" + more;
}

void ShowResult(const std::string& message) {
  auto* ui = GameEntry::UI();
  if (!ui) return;
  if (auto* open = dynamic_cast<ParentCornerForm*>(UIExtension::GetUIForm(*ui, UIFormId::ParentCornerForm))) {
    open->ShowImportResult(message);
    return;
  }
  UIExtension::OpenUIForm(*ui, UIFormId::ParentCornerForm, ParentCornerRequest{true, message});
}

std::string PackageDir() {
  auto* resource = GameEntry::Resource();
  return resource ? resource->ReadOnlyPath().string() : std::string();
}

using Reader = std::function<WordListFileImport()>;

// Imports the lists from `next` on, one after another; a list whose name is stored
// already waits for the parent's answer before the next one is read.
void ImportFrom(std::vector<Reader> files, size_t next, std::string message) {
  for (; next < files.size(); ++next) {
    WordListFileImport read = files[next]();
    if (read.SameNameStored()) {
      QuestionData question;
      question.question = WordListDrop::ReplaceQuestion(read.listName);
      question.yes = "替换";
      question.no = "不替换";
      question.onYes = [files, next, message, read]() mutable {
        StoreWordListImport(read, true);
        ImportFrom(files, next + 1, Joined(message, read.Message()));
      };
      question.onNo = [files, next, message, name = read.listName] {
        const std::string kept = "词表“" + name + "”没有改动";
        WordListStore::Instance().SetLastImport(kept);
        ImportFrom(files, next + 1, Joined(message, kept));
      };
      auto* ui = GameEntry::UI();
      if (ui && UIExtension::OpenUIForm(*ui, UIFormId::PauseForm, question)) return;
      question.onNo();
      return;
    }
    StoreWordListImport(read, false);
    message = Joined(message, read.Message());
  }
  ShowResult(message);
}
}  // namespace

std::string WordListDrop::ReplaceQuestion(const std::string& name) { return "已有词表“" + name + "”，换成新的吗？"; }

void WordListDrop::ImportAndShow(const std::vector<std::string>& files) {
  std::vector<Reader> reads;
  for (const auto& file : files) reads.push_back([file] { return ReadWordListFile(file, PackageDir()); });
  ImportFrom(std::move(reads), 0, "");
}

void WordListDrop::ImportTextAndShow(const std::string& name, const std::string& text) {
  ImportFrom({[name, text] { return ReadWordListText(name, TypedLines(text), PackageDir()); }}, 0, "");
}

std::string WordListDrop::TypedLines(const std::string& typed) {
  // One entry a line, as in a file: typed on one line, entries stand apart by spaces
  // or by Chinese list marks.
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    bool apart = false;
    size_t n = 1;
    for (const char* mark : {"、", "，", "；", "　"}) {
      const std::string m(mark);
      if (typed.compare(i, m.size(), m) == 0) {
        apart = true;
        n = m.size();
        break;
      }
    }
    if (!apart && (typed[i] == ' ' || typed[i] == ';')) apart = true;
    if (apart) {
      if (!out.empty() && out.back() != '\n') out += '\n';
    } else {
      out += typed[i];
    }
    i += n;
  }
  return out;
}

}  // namespace Vaskel
