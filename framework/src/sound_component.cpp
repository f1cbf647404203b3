#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/sound.h"

namespace vk::fw {

const char* PlaySoundErrorName(PlaySoundErrorCode code) {
  switch (code) {
    case PlaySoundErrorCode::SoundGroupNotExist: return "SoundGroupNotExist";
    case PlaySoundErrorCode::SoundGroupHasNoAgent: return "SoundGroupHasNoAgent";
    case PlaySoundErrorCode::LoadAssetFailure: return "LoadAssetFailure";
    case PlaySoundErrorCode::IgnoredDueToLowPriority: return "IgnoredDueToLowPriority";
    case PlaySoundErrorCode::PlayFailure: return "PlayFailure";
  }
  // Reached for a value outside the enum.
  return "PlayFailure";
}

// ---- SoundGroup

SoundGroup::SoundGroup(SoundComponent& owner, std::string name, const SoundGroupSettings& s)
    : owner_(owner),
      name_(std::move(name)),
      mute_(s.mute),
      volume_(std::clamp(s.volume, 0.0f, 1.0f)),
      avoidSamePriority_(s.avoidBeingReplacedBySamePriority),
      agents_(static_cast<size_t>(s.agentCount)) {}

// Fades keep running while the group is muted, so after unmuting the sounds return at the level
// their fades have reached.
void SoundGroup::SetMute(bool mute) {
  mute_ = mute;
  RefreshAll();
}

void SoundGroup::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  RefreshAll();
}

// Paused sounds are included, since they still hold their agents.
std::vector<int> SoundGroup::PlayingSerialIds() const {
  std::vector<int> ids;
  for (auto& a : agents_)
    if (a.serialId) ids.push_back(a.serialId);
  return ids;
}

// The factors multiply: group 0.5, sound 0.8 and a fade half done at 0.5 give 0.2.
float SoundGroup::VolumeOf(const Agent& a) const {
  if (mute_ || a.muteInGroup) return 0;
  return volume_ * a.volumeInGroup * a.fade;
}

void SoundGroup::Refresh(Agent& a) {
  // A free agent has no voice to set; its stored values take effect when a new sound is placed in
  // it.
  if (a.serialId && a.voice) owner_.backend_->SetVolume(a.voice, VolumeOf(a));
}

void SoundGroup::RefreshAll() {
  for (auto& a : agents_) Refresh(a);
}

// ---- SoundComponent

SoundComponent::SoundComponent()
    : backend_(std::make_unique<SilentSoundBackend>()), alive_(std::make_shared<Alive>()) {}

SoundComponent::~SoundComponent() {
  // Loader callbacks may arrive after this object is gone; they hold a weak reference to this flag
  // and give up when it is false or expired.
  alive_->alive = false;
}

void SoundComponent::SetBackend(std::unique_ptr<SoundBackend> backend) {
  if (!backend) {
    engine::Log::Error("SoundComponent: SetBackend was given no backend; the old one stays");
    return;
  }
  // Voice and clip ids belong to the backend that issued them, so voices are stopped and clips
  // unloaded through the old one before it is replaced.
  StopAllLoadedSounds(0);
  for (auto& [name, clip] : clips_) backend_->UnloadClip(clip);
  clips_.clear();
  backend_ = std::move(backend);
}

bool SoundComponent::AddSoundGroup(const std::string& name, const SoundGroupSettings& settings) {
  std::string why;
  if (name.empty()) why = "the name is empty";
  else if (HasSoundGroup(name)) why = "it already exists";
  else if (settings.agentCount < 1) why = "it needs at least one agent, not " + std::to_string(settings.agentCount);
  if (!why.empty()) {
    engine::Log::Error("SoundComponent: can not add sound group '" + name + "': " + why);
    return false;
  }
  groups_[name] = std::unique_ptr<SoundGroup>(new SoundGroup(*this, name, settings));
  return true;
}

SoundGroup* SoundComponent::GetSoundGroup(const std::string& name) {
  auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second.get();
}

void SoundComponent::Fire(std::shared_ptr<GameEventArgs> e) {
  if (auto* events = FrameworkRegistry::Get<EventComponent>()) events->Fire(this, std::move(e));
}

void SoundComponent::Fail(const Loading& l, PlaySoundErrorCode code, const std::string& message) {
  engine::Log::Warning("SoundComponent: can not play sound '" + l.assetName + "' in group '" + l.groupName +
                       "' (" + PlaySoundErrorName(code) + "): " + message);
  auto e = std::make_shared<PlaySoundFailureEventArgs>();
  e->serialId = l.serialId;
  e->soundAssetName = l.assetName;
  e->soundGroupName = l.groupName;
  e->errorCode = code;
  e->errorMessage = message;
  // Copied rather than moved, as the request is only borrowed here.
  e->userData = l.userData;
  Fire(e);
}

// Reads the file within the call, so exactly one of the two callbacks has run by the time it
// returns. An absolute asset name replaces assetRoot_ when the paths are joined.
void SoundComponent::DefaultLoad(const std::string& assetName, BytesFn onBytes, ErrorFn onError) {
  std::filesystem::path path = assetRoot_.empty() ? std::filesystem::path(assetName)
                                                  : std::filesystem::path(assetRoot_) / assetName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return onError("can not open " + path.string() + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return onError("can not read " + path.string());
  onBytes(std::move(bytes));
}

void SoundComponent::SetMemoryClip(const std::string& assetName, std::vector<uint8_t> bytes) {
  memoryClips_[assetName] = std::move(bytes);
}

int SoundComponent::PlaySound(const std::string& assetName, const std::string& groupName, int /*loadPriority*/,
                              const PlaySoundParams& params, engine::UserData userData) {
  double now = GetEngine().GetClock().realtimeSinceStartup;
  if (!HasSoundGroup(groupName)) {
    Loading l{0, assetName, groupName, params, std::move(userData), now};
    Fail(l, PlaySoundErrorCode::SoundGroupNotExist, "sound group '" + groupName + "' does not exist");
    return 0;
  }
  int serialId = nextSerialId_++;
  loading_.push_back(Loading{serialId, assetName, groupName, params, std::move(userData), now});
  if (clips_.count(assetName)) {
    loading_.back().done = true;
    return serialId;
  }
  if (auto memory = memoryClips_.find(assetName); memory != memoryClips_.end()) {
    loading_.back().bytes = memory->second;
    loading_.back().done = true;
    return serialId;
  }
  // The callbacks may come now or on a later frame; either way play starts in Update,
  // so a caller never sees its sound start inside its own call.
  std::weak_ptr<Alive> alive = alive_;
  auto find = [this, alive, serialId]() -> Loading* {
    auto a = alive.lock();
    if (!a || !a->alive) return nullptr;
    for (auto& l : loading_)
      if (l.serialId == serialId) return &l;
    return nullptr;  // stopped while loading
  };
  BytesFn onBytes = [find](std::vector<uint8_t> bytes) {
    if (Loading* l = find(); l && !l->done) {
      l->bytes = std::move(bytes);
      l->done = true;
    }
  };
  ErrorFn onError = [find](const std::string& message) {
    if (Loading* l = find(); l && !l->done) {
      l->error = message;
      l->failed = l->done = true;
    }
  };
  if (loader_) loader_(assetName, std::move(onBytes), std::move(onError));
  else DefaultLoad(assetName, std::move(onBytes), std::move(onError));
  return serialId;
}

// Ends a request with either one success or one failure event. The checks run from load result to
// group to clip to agent, so a request refused for low priority has still left its clip cached for
// next time.
void SoundComponent::Complete(Loading& l) {
  if (l.failed) return Fail(l, PlaySoundErrorCode::LoadAssetFailure, l.error);
  SoundGroup* g = GetSoundGroup(l.groupName);
  if (!g) return Fail(l, PlaySoundErrorCode::SoundGroupNotExist, "sound group '" + l.groupName + "' does not exist");
  if (g->agents_.empty()) return Fail(l, PlaySoundErrorCode::SoundGroupHasNoAgent, "the group has no agent");

  ClipId clip = 0;
  // Two requests for one asset may both have fetched bytes; the first to get here loads the clip
  // and the second reuses it.
  if (auto it = clips_.find(l.assetName); it != clips_.end()) {
    clip = it->second;
  } else {
    std::string error;
    clip = backend_->LoadClip(l.assetName, l.bytes, error);
    if (!clip) return Fail(l, PlaySoundErrorCode::LoadAssetFailure, error);
    clips_[l.assetName] = clip;
  }
  l.bytes.clear();

  const int priority = l.params.priority;
  SoundGroup::Agent* agent = nullptr;
  for (auto& a : g->agents_)
    if (!a.serialId) {
      agent = &a;
      break;
    }
  if (!agent) {
    for (auto& a : g->agents_) {
      // With agents at priorities 3 and 5, a new sound of 5 replaces the 3. If both are at 5, it
      // replaces the older one, or is refused when avoidSamePriority_ is set.
      bool replaceable = a.priority < priority || (!g->avoidSamePriority_ && a.priority == priority);
      if (!replaceable) continue;
      // The least important one goes; among equals the oldest.
      if (!agent || a.priority < agent->priority || (a.priority == agent->priority && a.serialId < agent->serialId))
        agent = &a;
    }
    if (!agent)
      return Fail(l, PlaySoundErrorCode::IgnoredDueToLowPriority,
                  "every agent of the group plays a sound of higher priority than " + std::to_string(priority));
    // The replaced sound is cut off without a fade or an event of its own.
    backend_->Stop(agent->voice);
  }

  SoundGroup::Agent fresh;
  fresh.serialId = l.serialId;
  fresh.priority = priority;
  fresh.volumeInGroup = std::clamp(l.params.volumeInSoundGroup, 0.0f, 1.0f);
  fresh.muteInGroup = l.params.muteInSoundGroup;
  // Fading in starts from zero, and the volume computed below from this value makes the voice
  // begin silent.
  fresh.fade = l.params.fadeInSeconds > 0 ? 0.0f : 1.0f;
  VoiceSettings vs;
  vs.volume = g->VolumeOf(fresh);
  vs.loop = l.params.loop;
  vs.pitch = l.params.pitch;
  vs.panStereo = std::clamp(l.params.panStereo, -1.0f, 1.0f);
  vs.startTime = std::max(0.0f, l.params.time);
  std::string error;
  fresh.voice = backend_->Play(clip, vs, error);
  if (!fresh.voice) {
    *agent = SoundGroup::Agent{};
    // The agent was cleared first, so it is free again even if it held the sound just replaced.
    return Fail(l, PlaySoundErrorCode::PlayFailure, error);
  }
  *agent = fresh;
  // The fade is set on the agent in the group, not on the local copy, so it has to follow the
  // assignment.
  if (l.params.fadeInSeconds > 0) StartFade(*g, *agent, 1, l.params.fadeInSeconds, SoundGroup::After::Nothing);

  auto e = std::make_shared<PlaySoundSuccessEventArgs>();
  e->serialId = l.serialId;
  e->soundAssetName = l.assetName;
  e->soundGroupName = l.groupName;
  e->duration = GetEngine().GetClock().realtimeSinceStartup - l.requestTime;
  e->userData = l.userData;
  // Fired last, when the id can already be found, so a handler may stop, pause or query the sound.
  Fire(e);
}

std::pair<SoundGroup*, SoundGroup::Agent*> SoundComponent::FindAgent(int serialId) const {
  // Free agents carry id 0, so looking for 0 would match one of them.
  if (serialId <= 0) return {nullptr, nullptr};
  for (auto& [name, g] : groups_)
    for (auto& a : g->agents_)
      if (a.serialId == serialId) return {g.get(), &a};
  return {nullptr, nullptr};
}

void SoundComponent::StartFade(SoundGroup& g, SoundGroup::Agent& a, float to, double seconds, SoundGroup::After after) {
  // Starts from the current level, so reversing a fade at 0.4 continues from 0.4 without a jump.
  // The earlier fade and its pending action are overwritten.
  a.fadeFrom = a.fade;
  a.fadeTo = to;
  a.fadeElapsed = 0;
  a.fadeDuration = seconds;
  a.after = after;
  g.Refresh(a);
}

void SoundComponent::Release(SoundGroup& g, SoundGroup::Agent& a) {
  (void)g;
  if (a.voice) backend_->Stop(a.voice);
  // Resetting to defaults clears the id, which is what marks the agent free.
  a = SoundGroup::Agent{};
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
  // A sound still loading is simply forgotten: no event is fired, and the loader's later answer
  // finds no entry.
  auto it = std::find_if(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.serialId == serialId; });
  if (it != loading_.end()) {
    loading_.erase(it);
    return true;
  }
  auto [g, a] = FindAgent(serialId);
  if (!a) return false;
  // A paused sound can not be heard, so it is released at once even if a fade was asked for.
  if (fadeOutSeconds > 0 && !a->paused) StartFade(*g, *a, 0, fadeOutSeconds, SoundGroup::After::Stop);
  else Release(*g, *a);
  return true;
}

bool SoundComponent::PauseSound(int serialId, float fadeOutSeconds) {
  auto [g, a] = FindAgent(serialId);
  // A sound fading out to its stop can be neither paused nor resumed.
  if (!a || a->after == SoundGroup::After::Stop) return false;
  if (a->paused) return true;
  if (fadeOutSeconds > 0) {
    // Until this fade ends the sound is not marked paused and IsPlayingSound stays true.
    StartFade(*g, *a, 0, fadeOutSeconds, SoundGroup::After::Pause);
  } else {
    a->paused = true;
    // Drops any fade in progress, so Advance does not change the level while the sound is paused.
    a->fadeDuration = 0;
    a->after = SoundGroup::After::Nothing;
    backend_->Pause(a->voice);
  }
  return true;
}

bool SoundComponent::ResumeSound(int serialId, float fadeInSeconds) {
  auto [g, a] = FindAgent(serialId);
  if (!a || a->after == SoundGroup::After::Stop) return false;
  // A sound still fading towards a pause skips this step; the code below replaces its fade and so
  // cancels the pause.
  if (a->paused) {
    a->paused = false;
    backend_->Resume(a->voice);
  }
  if (fadeInSeconds > 0) {
    StartFade(*g, *a, 1, fadeInSeconds, SoundGroup::After::Nothing);
  } else {
    a->fade = 1;
    a->fadeDuration = 0;
    a->after = SoundGroup::After::Nothing;
    g->Refresh(*a);
  }
  return true;
}

// Agents are reset in place and the vectors keep their size, so the loops stay valid. With a fade,
// agents are freed later by Advance.
void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
  for (auto& [name, g] : groups_)
    for (auto& a : g->agents_)
      if (a.serialId) StopSound(a.serialId, fadeOutSeconds);
}

void SoundComponent::StopAllLoadingSounds() { loading_.clear(); }

bool SoundComponent::IsLoadingSound(int serialId) const {
  return std::any_of(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.serialId == serialId; });
}

std::vector<int> SoundComponent::GetAllLoadingSoundSerialIds() const {
  std::vector<int> ids;
  for (auto& l : loading_) ids.push_back(l.serialId);
  return ids;
}

// A sound still loading is not playing yet, while one that is fading out is.
bool SoundComponent::IsPlayingSound(int serialId) const {
  auto [g, a] = FindAgent(serialId);
  return a && !a->paused;
}

VoiceId SoundComponent::VoiceOf(int serialId) const {
  auto [g, a] = FindAgent(serialId);
  return a ? a->voice : 0;
}

void SoundComponent::Advance(double realSeconds) {
  // The backend moves first, so a voice that ends in this step is seen by the IsPlaying check
  // below and its agent is freed at once.
  backend_->Advance(realSeconds);
  for (auto& [name, g] : groups_) {
    for (auto& a : g->agents_) {
      if (!a.serialId) continue;
      if (a.fadeDuration > 0) {
        a.fadeElapsed += realSeconds;
        // Fading from 1 to 0 over 2 s, 0.5 s in gives t 0.25 and a level of 0.75. The limit of 1
        // keeps a long frame from overshooting.
        double t = std::min(1.0, a.fadeElapsed / a.fadeDuration);
        a.fade = static_cast<float>(a.fadeFrom + (a.fadeTo - a.fadeFrom) * t);
        g->Refresh(a);
        if (t >= 1) {
          a.fadeDuration = 0;
          // The action is copied and cleared first, so it runs once and a finished pause does not
          // repeat.
          auto after = a.after;
          a.after = SoundGroup::After::Nothing;
          if (after == SoundGroup::After::Stop) {
            Release(*g, a);
            // The agent is free now and has no voice left to check or pause.
            continue;
          }
          if (after == SoundGroup::After::Pause) {
            a.paused = true;
            backend_->Pause(a.voice);
          }
        }
      }
      // A sound that ended by itself frees its agent.
      if (!a.paused && !backend_->IsPlaying(a.voice)) a = SoundGroup::Agent{};
    }
  }
}

bool SoundComponent::HasPendingWork() const {
  if (!loading_.empty()) return true;
  for (const auto& [name, g] : groups_)
    for (const auto& a : g->agents_)
      if (a.serialId && a.fadeDuration > 0) return true;
  return false;
}

void SoundComponent::Update() {
  // Unscaled time keeps sounds and fades running when game time is slowed or stopped. It comes
  // before the starts, so a new sound is not moved on by a frame it was not playing in.
  Advance(GetEngine().GetClock().unscaledDeltaTime);
  // Loads that finished start in request order; a sound requested by a handler of
  // the events fired here waits for the next frame.
  std::deque<Loading> pending;
  // Handlers run by Complete may call PlaySound, which appends to loading_; working on a separate
  // queue keeps this loop's iterators valid.
  pending.swap(loading_);
  std::deque<Loading> waiting;
  for (auto& l : pending) {
    if (l.done) Complete(l);
    else waiting.push_back(std::move(l));
  }
  // Requests made during Complete went into loading_; they come after the waiting ones.
  for (auto& l : loading_) waiting.push_back(std::move(l));
  loading_.swap(waiting);
}

void SoundComponent::OnDestroy() {
  StopAllLoadingSounds();
  // Voices are stopped without a fade, since no further Advance would finish one, and before the
  // clips they use are unloaded.
  StopAllLoadedSounds(0);
  for (auto& [name, clip] : clips_) backend_->UnloadClip(clip);
  clips_.clear();
  // The object may live on for a while after this, so loader answers that come late are turned
  // away by the flag.
  alive_->alive = false;
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
