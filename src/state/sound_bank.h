#pragma once
// Playing a clip by its name from a sound bank on one of the persistent
// audio sources. Names are compared exactly (case-sensitive); where several
// clips share a name the last of them is heard.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace meadow {

class AudioSource;

using SoundBank = std::vector<ClipRef>;
// The banks of the asset catalogue are shared, never copied: every reader
// holds the very same array.
using SharedBank = std::shared_ptr<const SoundBank>;

// Plays the clip of that name, if the bank has one; otherwise the source
// goes on with what it was doing.
void PlayByName(const SoundBank& bank, std::string_view name, AudioSource* source);

// Makes the clip of that name the source's clip, if the bank has one, and
// starts the source in any case: a missing name replays the source's
// current clip from its beginning.
void SelectByNameAndPlay(const SoundBank& bank, std::string_view name, AudioSource* source);

// The same for a catalogue bank that may not be published yet.
void PlayByName(const SharedBank& bank, std::string_view name, AudioSource* source);
void SelectByNameAndPlay(const SharedBank& bank, std::string_view name, AudioSource* source);

}  // namespace meadow
