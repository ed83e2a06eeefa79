#pragma once
// The music and spoken-names switches, kept in Config between runs. Their
// volumes live on the persistent music and spoken-name sources; a run
// starts by turning a source down that the child switched off last time.

namespace meadow {

class AudioSource;

// The volumes of a switch turned on, and of either switch turned off.
inline constexpr float kMusicOnVolume = 0.2f;
inline constexpr float kVoicesOnVolume = 1.0f;
inline constexpr float kSwitchedOffVolume = 0.0f;

// Sets each source (when there is one) to the volume its switch in Config
// asks for.
void ApplySoundSwitches(AudioSource* music, AudioSource* voices);

}  // namespace meadow
