/*
 * Finds clips by walking the whole bank, passing over empty entries, and does nothing without a
 * source. The shared-bank forms test the pointer, then hand on to the plain ones.
 */
#include "state/sound_bank.h"

#include "platform/audio/audio_source.h"

namespace meadow {

void PlayByName(const SoundBank& bank, std::string_view name, AudioSource* source) {
    if (!source) return;
    for (const ClipRef& clip : bank) {
        if (clip && clip->name == name) {
            source->set_clip(clip);
            source->Play();
        }
    }
}

void SelectByNameAndPlay(const SoundBank& bank, std::string_view name, AudioSource* source) {
    if (!source) return;
    for (const ClipRef& clip : bank)
        if (clip && clip->name == name) source->set_clip(clip);
    // Outside the loop, so the source starts even when no name matched.
    source->Play();
}

void PlayByName(const SharedBank& bank, std::string_view name, AudioSource* source) {
    if (bank) PlayByName(*bank, name, source);
}

void SelectByNameAndPlay(const SharedBank& bank, std::string_view name, AudioSource* source) {
    if (bank) {
        SelectByNameAndPlay(*bank, name, source);
    } else if (source) {
        // A bank not there yet counts as one without the name.
        source->Play();
    }
}

}  // namespace meadow
