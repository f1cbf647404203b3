// Downloads through the download service from the reference server on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/download_service.h"
#include "net_env.h"

namespace Vaskel::test {
namespace {

namespace fs = std::filesystem;
using vk::test::ReferenceServer;

struct Progress {
  std::vector<CallBackStatus> statuses;
  std::vector<int64_t> totals;
  DownloadData last;
  DownloadCallBack Callback() {
    return [this](CallBackStatus s, const DownloadData& d) {
      statuses.push_back(s);
      totals.push_back(d.TotalLength);
      last = d;
    };
  }
  bool Done() const {
    return !statuses.empty() &&
           (statuses.back() == CallBackStatus::CALL_SUCCESS || statuses.back() == CallBackStatus::CALL_FALIED);
  }
};

class NetDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(files.Path());
    // Varied bytes, so a shifted or repeated block would show.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    std::ofstream(files.Path() / "level.bin", std::ios::binary).write(content.data(), std::streamsize(content.size()));
    server = std::make_unique<ReferenceServer>(std::vector<std::string>{"--files", files.Str(), "--allow-faults"});
    ASSERT_TRUE(server->Running()) << server->Error();
    env.downloads->SetFlushSize(64 * 1024);
  }
  fs::path Target(const std::string& name) const { return fs::path(env.Dir().Str()) / "Downloads" / name; }

  NetEnv env;
  TempDir files;
  std::string content = std::string(700 * 1024, '\0');
  std::unique_ptr<ReferenceServer> server;
};

TEST_F(NetDownloadTest, FileArrivesWithProgressAndItsTotalLength) {
  Progress p;
  int id = DownloadService::Instance().AddDownload("Downloads", "level.bin", server->Url("files/level.bin"), {},
                                                   p.Callback());
  ASSERT_GT(id, 0);
  ASSERT_TRUE(env.PumpUntil([&] { return p.Done(); }));
  ASSERT_GE(p.statuses.size(), 3u);
  EXPECT_EQ(p.statuses.front(), CallBackStatus::CALL_START);
  EXPECT_EQ(p.statuses.back(), CallBackStatus::CALL_SUCCESS);
  // Several updates, each with the whole file's length as the total.
  int updates = 0;
  for (size_t i = 0; i < p.statuses.size(); ++i)
    if (p.statuses[i] == CallBackStatus::CALL_UPDATE) {
      ++updates;
      EXPECT_EQ(p.totals[i], static_cast<int64_t>(content.size()));
    }
  EXPECT_GE(updates, 2);
  EXPECT_EQ(p.last.CurrentLength, static_cast<int64_t>(content.size()));
  EXPECT_EQ(p.last.TotalLength, static_cast<int64_t>(content.size()));
  EXPECT_EQ(p.last.DownloadPath, Target("level.bin").string());
  std::ifstream in(Target("level.bin"), std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(got == content) << "the file differs from the served one";
  EXPECT_FALSE(DownloadService::Instance().HasDownload(id));
}

TEST_F(NetDownloadTest, CutOffOrMissingFileFailsWithoutAFileUnderItsName) {
  for (const char* path : {"cut/level.bin", "files/none.bin"}) {
    SCOPED_TRACE(path);
    Progress p;
    DownloadService::Instance().AddDownload("Downloads", "got.bin", server->Url(path), {}, p.Callback());
    ASSERT_TRUE(env.PumpUntil([&] { return p.Done(); }));
    EXPECT_EQ(p.statuses.back(), CallBackStatus::CALL_FALIED);
    EXPECT_FALSE(p.last.ErrorMessage.empty());
    EXPECT_FALSE(fs::exists(Target("got.bin")));
  }
  // A file kept from before stays as it was.
  fs::create_directories(Target("kept.bin").parent_path());
  std::ofstream(Target("kept.bin"), std::ios::binary) << "the earlier file";
  Progress p;
  DownloadService::Instance().AddDownload("Downloads", "kept.bin", server->Url("cut/level.bin"), {}, p.Callback());
  ASSERT_TRUE(env.PumpUntil([&] { return p.Done(); }));
  EXPECT_EQ(p.statuses.back(), CallBackStatus::CALL_FALIED);
  std::ifstream in(Target("kept.bin"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier file");
}

TEST_F(NetDownloadTest, DownloadsOfOthersAreNotReported) {
  // A download started on the manager directly has a serial id the service never gave.
  const std::string other = (fs::path(env.Dir().Str()) / "other.bin").string();
  const int otherId = env.downloads->AddDownload(other, server->Url("files/level.bin"));
  Progress p;
  const int id =
      DownloadService::Instance().AddDownload("Downloads", "mine.bin", server->Url("files/level.bin"), {}, p.Callback());
  ASSERT_NE(id, otherId);
  ASSERT_TRUE(env.PumpUntil([&] { return p.Done() && fs::exists(other); }));
  env.Frames(10);
  EXPECT_EQ(p.statuses.back(), CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(std::count(p.statuses.begin(), p.statuses.end(), CallBackStatus::CALL_START), 1);
  EXPECT_EQ(std::count(p.statuses.begin(), p.statuses.end(), CallBackStatus::CALL_SUCCESS), 1);
  EXPECT_EQ(p.last.SerialId, id);
  EXPECT_FALSE(DownloadService::Instance().HasDownload(otherId));
}

TEST_F(NetDownloadTest, NamesThatLeaveTheFolderAreRefusedAndNothingIsFetched) {
  for (const char* name : {"../escape.bin", "sub/level.bin", "sub\\level.bin", "..", ""}) {
    SCOPED_TRACE(name);
    Progress p;
    EXPECT_EQ(DownloadService::Instance().AddDownload("Downloads", name, server->Url("files/level.bin"), {},
                                                      p.Callback()),
              0);
    EXPECT_TRUE(p.statuses.empty()) << "answered inside the request";
    env.Frames(2);
    ASSERT_EQ(p.statuses.size(), 1u);
    EXPECT_EQ(p.statuses[0], CallBackStatus::CALL_FALIED);
  }
  EXPECT_EQ(server->Get("commands"), "[]");
  EXPECT_FALSE(fs::exists(fs::path(env.Dir().Str()) / "escape.bin"));
}

}  // namespace
}  // namespace Vaskel::test
