#pragma once
// The grown-ups' volumes for music, voices and effects, from Config to the
// mixer: the music source plays music, the spoken-name source voices, and
// every other source effects. The start-up scene applies them once the
// stored choices are read, and the grown-ups' corner whenever one changes.

namespace meadow {

class Engine;

// Volumes are kept as whole percents.
inline constexpr int kFullVolume = 100;

void ApplySoundVolumes(Engine& engine);

}  // namespace meadow
