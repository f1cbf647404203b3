#pragma once
// Sound groups and the sounds playing in them. What the game relies on: the groups
// "Music", "Sound" and "UISound" with a mute flag and a volume that apply at once to
// what is playing; PlaySound answering a serial id at once while the asset loads and
// plays on a later frame, reported by a success or failure event with the caller's
// user data; stop, pause and resume by serial id with fades; stopping everything that
// plays or loads. Serial ids count up from 1 and are never reused.
//
// Each group has a fixed number of agents, the sounds it can play at once. A new
// sound takes a free agent, else the agent of the lowest-priority sound whose priority
// is below its own (or equal, unless the group avoids being replaced by the same
// priority); with no such agent it fails. A higher priority value wins.
//
// Volume heard = group volume x the sound's volumeInSoundGroup x its fade, and 0
// while the group is muted or the sound was started muted in its group.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"
#include "framework/sound_backend.h"

namespace vk::fw {

struct PlaySoundParams {
  float time = 0;  // seconds into the clip to start from
  bool muteInSoundGroup = false;
  bool loop = false;
  int priority = 0;
  float volumeInSoundGroup = 1;
  float fadeInSeconds = 0;
  float pitch = 1;
  float panStereo = 0;
  float spatialBlend = 0;
  float maxDistance = 100;
  float dopplerLevel = 1;
};

enum class PlaySoundErrorCode {
  SoundGroupNotExist,
  SoundGroupHasNoAgent,
  LoadAssetFailure,
  IgnoredDueToLowPriority,
  PlayFailure,
};
const char* PlaySoundErrorName(PlaySoundErrorCode code);

struct PlaySoundSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string soundAssetName;
  std::string soundGroupName;
  double duration = 0;  // real seconds from the request to the start of play
  engine::UserData userData;
};

struct PlaySoundFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;  // 0 when no serial id was given out
  std::string soundAssetName;
  std::string soundGroupName;
  PlaySoundErrorCode errorCode = PlaySoundErrorCode::PlayFailure;
  std::string errorMessage;
  engine::UserData userData;
};

struct SoundGroupSettings {
  bool avoidBeingReplacedBySamePriority = false;
  bool mute = false;
  float volume = 1;
  int agentCount = 1;
};

class SoundComponent;

class SoundGroup {
 public:
  const std::string& Name() const { return name_; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  bool AvoidBeingReplacedBySamePriority() const { return avoidSamePriority_; }
  void SetAvoidBeingReplacedBySamePriority(bool on) { avoidSamePriority_ = on; }
  int AgentCount() const { return static_cast<int>(agents_.size()); }
  // Serial ids of the sounds holding an agent (playing, paused or fading out).
  std::vector<int> PlayingSerialIds() const;

 private:
  friend class SoundComponent;
  enum class After { Nothing, Stop, Pause };
  struct Agent {
    int serialId = 0;  // 0: free
    VoiceId voice = 0;
    int priority = 0;
    float volumeInGroup = 1;
    bool muteInGroup = false;
    bool paused = false;
    float fade = 1;
    float fadeFrom = 1, fadeTo = 1;
    double fadeElapsed = 0, fadeDuration = 0;
    After after = After::Nothing;
  };
  SoundGroup(SoundComponent& owner, std::string name, const SoundGroupSettings& s);
  float VolumeOf(const Agent& a) const;
  void Refresh(Agent& a);
  void RefreshAll();

  SoundComponent& owner_;
  std::string name_;
  bool mute_;
  float volume_;
  bool avoidSamePriority_;
  std::vector<Agent> agents_;
};

class SoundComponent : public FrameworkComponent {
 public:
  // Fetches an asset's bytes; calls exactly one of the two callbacks, on the main
  // thread, now or on a later frame.
  using BytesFn = std::function<void(std::vector<uint8_t> bytes)>;
  using ErrorFn = std::function<void(const std::string& message)>;
  using AssetLoader = std::function<void(const std::string& assetName, BytesFn onBytes, ErrorFn onError)>;

  SoundComponent();
  ~SoundComponent() override;

  // Stops everything and drops the loaded clips of the old backend.
  void SetBackend(std::unique_ptr<SoundBackend> backend);
  SoundBackend& Backend() { return *backend_; }
  // By default assets are files under this directory, by their asset name.
  void SetAssetRoot(std::string root) { assetRoot_ = std::move(root); }
  const std::string& AssetRoot() const { return assetRoot_; }
  void SetAssetLoader(AssetLoader loader) { loader_ = std::move(loader); }
  // Sounds made at run time (speech) are played by name like any asset: a name given
  // bytes here is served from them instead of the loader.
  void SetMemoryClip(const std::string& assetName, std::vector<uint8_t> bytes);
  bool HasMemoryClip(const std::string& assetName) const { return memoryClips_.count(assetName) != 0; }

  // False (logged) for an empty or existing name or fewer than one agent.
  bool AddSoundGroup(const std::string& name, const SoundGroupSettings& settings = {});
  bool HasSoundGroup(const std::string& name) const { return groups_.count(name) != 0; }
  SoundGroup* GetSoundGroup(const std::string& name);
  size_t SoundGroupCount() const { return groups_.size(); }

  // The serial id of the new sound, or 0 when the group does not exist (logged, and a
  // failure event with serial id 0). `loadPriority` orders nothing yet: loads are
  // served in request order.
  int PlaySound(const std::string& assetName, const std::string& groupName, int loadPriority = 0,
                const PlaySoundParams& params = {}, engine::UserData userData = {});
  // False when the serial id is neither loading nor playing. A sound stopped while it
  // loads never plays.
  bool StopSound(int serialId, float fadeOutSeconds = 0);
  bool PauseSound(int serialId, float fadeOutSeconds = 0);
  bool ResumeSound(int serialId, float fadeInSeconds = 0);
  void StopAllLoadedSounds(float fadeOutSeconds = 0);
  void StopAllLoadingSounds();
  bool IsLoadingSound(int serialId) const;
  std::vector<int> GetAllLoadingSoundSerialIds() const;
  // Holding an agent and not paused (a sound fading out still counts).
  bool IsPlayingSound(int serialId) const;
  // The backend voice of a playing sound; 0 when none.
  VoiceId VoiceOf(int serialId) const;

 protected:
  void Update() override;
  void OnDestroy() override;
  // Loads to start and fades to carry on.
  bool HasPendingWork() const override;

 private:
  friend class SoundGroup;
  struct Loading {
    int serialId;
    std::string assetName;
    std::string groupName;
    PlaySoundParams params;
    engine::UserData userData;
    double requestTime;
    bool done = false;
    bool failed = false;
    std::vector<uint8_t> bytes = {};
    std::string error = {};
  };
  struct Alive {
    bool alive = true;
  };
  void DefaultLoad(const std::string& assetName, BytesFn onBytes, ErrorFn onError);
  void Complete(Loading& l);
  void Fail(const Loading& l, PlaySoundErrorCode code, const std::string& message);
  void Fire(std::shared_ptr<GameEventArgs> e);
  std::pair<SoundGroup*, SoundGroup::Agent*> FindAgent(int serialId) const;
  void StartFade(SoundGroup& g, SoundGroup::Agent& a, float to, double seconds, SoundGroup::After after);
  void Release(SoundGroup& g, SoundGroup::Agent& a);
  void Advance(double realSeconds);

  std::unique_ptr<SoundBackend> backend_;
  std::string assetRoot_;
  AssetLoader loader_;
  std::map<std::string, std::unique_ptr<SoundGroup>> groups_;
  std::deque<Loading> loading_;
  std::unordered_map<std::string, ClipId> clips_;
  std::unordered_map<std::string, std::vector<uint8_t>> memoryClips_;
  std::shared_ptr<Alive> alive_;
  int nextSerialId_ = 1;
};

}  // namespace vk::fw
