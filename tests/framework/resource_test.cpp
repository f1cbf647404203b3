/*
 * Checks asset loading end to end: tests write files into a package on disk, queue requests on
 * `resources`, run a frame with Tick and compare what the callbacks delivered. Record turns both
 * outcomes of a request into one list of Answer values, so order and outcome can be checked
 * together. Answers come out of Tick and not out of LoadAsset, so a test has to tick before it
 * reads its list.
 */
#include <any>
#include <string>
#include <vector>

#include "asset_fixture.h"

namespace vk::fw::testing {
namespace {

using ResourceTest = FrameworkFixture;

// One shape for both outcomes. `ok` tells which callback ran: on success `status` and `error` hold
// their neutral values, on failure `text` is empty.
struct Answer {
  std::string assetName;
  bool ok = false;
  std::string text;
  LoadResourceStatus status = LoadResourceStatus::Success;
  std::string error;
  int userData = 0;
};

// The callbacks keep a reference to `out`, so the vector must outlive the pending requests. They
// also cast the user data to int; a request made with another type, or with no user data, would
// throw std::bad_any_cast inside the callback.
LoadAssetCallbacks Record(std::vector<Answer>& out) {
  return {[&out](const std::string& name, const Asset& asset, float, const engine::UserData& data) {
            out.push_back({name, true, std::string(asset.Text()), LoadResourceStatus::Success, "",
                           std::any_cast<int>(data)});
          },
          [&out](const std::string& name, LoadResourceStatus status, const std::string& error,
                 const engine::UserData& data) {
            out.push_back({name, false, "", status, error, std::any_cast<int>(data)});
          }};
}

TEST_F(ResourceTest, AnswersArriveOnALaterFrameInRequestOrderWithUserData) {
  package.Write("Assets/A.txt", "alpha");
  package.Write("Assets/Sub/B.txt", "beta");
  std::vector<Answer> answers;
  resources->LoadAsset("Assets/A.txt", Record(answers), 0, 1);
  // The third argument varies over these calls (0, 50, 100, 0), yet the answers are expected in
  // call order. The missing file keeps its place in the queue too.
  resources->LoadAsset("Assets/Missing.txt", Record(answers), 50, 2);
  resources->LoadAsset("Assets/Sub/B.txt", Record(answers), 100, 3);
  resources->LoadAsset("Assets/A.txt", Record(answers), 0, 4);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(resources->LoadingAssetCount(), 4);

  Tick();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].assetName, "Assets/A.txt");
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "alpha");
  EXPECT_FALSE(answers[1].ok);
  EXPECT_EQ(answers[1].status, LoadResourceStatus::NotExist);
  EXPECT_NE(answers[1].error.find("Assets/Missing.txt"), std::string::npos) << answers[1].error;
  EXPECT_EQ(answers[2].text, "beta");
  EXPECT_EQ(answers[3].text, "alpha");
  // Ties each answer to its request: answers[2], for example, must carry 3, which was passed with
  // Sub/B.txt.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(answers[i].userData, i + 1);
  EXPECT_EQ(resources->LoadingAssetCount(), 0);
}

TEST_F(ResourceTest, ARequestMadeInsideAnAnswerWaitsForTheNextFrame) {
  package.Write("A.txt", "a");
  std::vector<Answer> answers;
  LoadAssetCallbacks chained;
  // Runs while the answers of the first frame are being handed out. If the new request were served
  // in that same frame, the list would already hold an entry after the first Tick.
  chained.success = [&](const std::string&, const Asset&, float, const engine::UserData&) {
    resources->LoadAsset("A.txt", Record(answers), 0, 2);
  };
  resources->LoadAsset("A.txt", chained, 0, 1);
  Tick();
  EXPECT_TRUE(answers.empty());
  Tick();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].userData, 2);
}

TEST_F(ResourceTest, NamesThatWouldLeaveThePackageAreRefused) {
  // A real file beside the package: reaching it must fail even though it exists.
  TempPackage::WriteAt(package.Outside() / "secret.txt", "secret");
  package.Write("Assets/ok.txt", "ok");
  struct Case {
    std::string name;
    std::string reason;
  };
  const std::string absolute = (package.Outside() / "secret.txt").string();
  // `reason` is a fragment of the expected error text, so a name refused for the wrong cause fails
  // too. In the second case one '..' only undoes "Assets"; the next one climbs out of the package.
  const std::vector<Case> cases = {
      {"../secret.txt", "'..'"},
      {"Assets/../../secret.txt", "'..'"},
      {absolute, "absolute"},
      {"Assets\\..\\..\\secret.txt", "'/'"},
      {"Assets//ok.txt", "empty folder"},
      {"", "empty"},
  };
  std::vector<Answer> answers;
  // A refused name is still answered on the next frame, through the failure callback, so
  // answers[i] lines up with cases[i].
  for (size_t i = 0; i < cases.size(); ++i) resources->LoadAsset(cases[i].name, Record(answers), 0, int(i));
  Tick();
  ASSERT_EQ(answers.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(answers[i].ok);
    EXPECT_NE(answers[i].error.find(cases[i].reason), std::string::npos) << answers[i].error;
    EXPECT_FALSE(resources->HasAsset(cases[i].name));
  }
  // The counter-check: a well-formed name is found, so the refusals above do not come from a
  // lookup that rejects everything.
  EXPECT_TRUE(resources->HasAsset("Assets/ok.txt"));
}

TEST_F(ResourceTest, LoadedBytesAreCachedUntilUnloaded) {
  package.Write("T.txt", "first");
  std::vector<Answer> answers;
  resources->LoadAsset("T.txt", Record(answers), 0, 1);
  Tick();
  package.Write("T.txt", "second");
  // The disk now holds "second", but this answer must still be "first". Only the request after
  // UnloadAsset reads the file again.
  resources->LoadAsset("T.txt", Record(answers), 0, 2);
  Tick();
  resources->UnloadAsset("T.txt");
  EXPECT_FALSE(resources->IsAssetCached("T.txt"));
  resources->LoadAsset("T.txt", Record(answers), 0, 3);
  Tick();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[1].text, "first");
  EXPECT_EQ(answers[2].text, "second");
}

TEST_F(ResourceTest, InitResourcesCompletesLaterAndOnlyScansOnce) {
  package.Write("DataTables/A.bytes", "12345");
  package.Write("UI/B.json", "{}");
  int completions = 0;
  resources->InitResources([&] { ++completions; });
  resources->InitResources([&] { ++completions; });  // while running: no second scan
  EXPECT_EQ(completions, 0);
  Tick();
  // Both callbacks run, although the second call joined a scan already under way.
  EXPECT_EQ(completions, 2);
  ASSERT_TRUE(resources->HasResourceGroup(""));
  const ResourceGroup* all = resources->GetResourceGroup("");
  EXPECT_TRUE(all->ready);
  EXPECT_EQ(all->totalCount, 2);
  // Five bytes of "12345" plus two of "{}".
  EXPECT_EQ(all->totalLength, 7);
  ASSERT_TRUE(resources->HasResourceGroup("DataTables"));
  EXPECT_EQ(resources->GetResourceGroup("DataTables")->totalLength, 5);
  EXPECT_FALSE(resources->HasResourceGroup("Nope"));

  package.Write("UI/C.json", "{}");
  // After the scan is done a further call still completes, but the file just written is not
  // counted: the total stays at 2.
  resources->InitResources([&] { ++completions; });
  Tick();
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(resources->GetResourceGroup("")->totalCount, 2);

  std::vector<std::pair<std::string, bool>> updates;
  resources->UpdateResources("UI", [&](const std::string& g, bool ok) { updates.emplace_back(g, ok); });
  // An unknown group is answered with false instead of being dropped, so a caller waiting for the
  // callback is not left hanging.
  resources->UpdateResources("Nope", [&](const std::string& g, bool ok) { updates.emplace_back(g, ok); });
  Tick();
  EXPECT_EQ(updates, (std::vector<std::pair<std::string, bool>>{{"UI", true}, {"Nope", false}}));
}

}  // namespace
}  // namespace vk::fw::testing
