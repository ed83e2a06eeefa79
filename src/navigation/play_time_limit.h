#pragma once
// The grown-ups' limit on play time. It counts the game time a child spends
// on the boards and in the bonus scene; once the chosen minutes are played
// it takes the child back to "How hard?", where a calm "time to rest"
// screen covers everything until a grown-up answers the check. Menus do not
// count, and a new start of the game starts the count afresh.
//
// One lives with each engine, made by the first screen with a navigation
// controller.

#include "platform/app/notice.h"

namespace meadow {

class Engine;

class PlayTimeLimit {
public:
    static PlayTimeLimit& Of(Engine& engine);

    explicit PlayTimeLimit(Engine& engine);
    PlayTimeLimit(const PlayTimeLimit&) = delete;
    PlayTimeLimit& operator=(const PlayTimeLimit&) = delete;

    // The minutes chosen are played (never while there is no limit).
    bool due() const;
    double played_seconds() const { return played_; }
    // A grown-up ended the rest: the count starts again.
    void Rested();

private:
    void OnFrameEnded();

    Engine& engine_;
    double played_ = 0;
    double last_seen_ = 0;
    bool sent_to_rest_ = false;
    Subscription frame_ended_;
};

}  // namespace meadow
