#include "learning/lesson_voice.h"

#include "audio/speech_service.h"

namespace Vaskel {

void SayPinyin(const std::string& toneNumbered) { SpeechService::Instance().Say(toneNumbered); }

void PreparePinyin(const std::string& toneNumbered) { SpeechService::Instance().Prepare(toneNumbered); }

}  // namespace Vaskel
