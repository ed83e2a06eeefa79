/*
 * Multiplies own and kind volume at each query instead of storing the product, so changing a kind
 * needs no pass over its channels.
 */
#include "platform/audio/sound_levels.h"

namespace meadow {

float SoundLevels::Heard(Channel channel) const {
    const auto found = channels_.find(channel);
    // An unknown channel is heard at the effects volume, and asking does not add it to the map.
    const Levels levels = found == channels_.end() ? Levels{} : found->second;
    return levels.own * kinds_[Index(levels.kind)];
}

SoundKind SoundLevels::KindOf(Channel channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? SoundKind::Effects : it->second.kind;
}

std::vector<SoundLevels::Channel> SoundLevels::ChannelsOf(SoundKind kind) const {
    std::vector<Channel> of_kind;
    for (const auto& [channel, levels] : channels_)
        if (levels.kind == kind) of_kind.push_back(channel);
    return of_kind;
}

}  // namespace meadow
