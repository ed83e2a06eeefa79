#pragma once
// A notice (an event that several listeners subscribe to), e.g. "a scene has
// loaded" or "the application is quitting". Subscribing returns a token; the
// listener stays subscribed exactly as long as it keeps the token, so a
// destroyed controller can never be called back.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace meadow {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> alive) : alive_(std::move(alive)) {}
    void Reset() { alive_.reset(); }
    bool active() const { return alive_ != nullptr; }

private:
    std::shared_ptr<void> alive_;
};

template <class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        // A notice sent rarely (the quit, say) would otherwise keep the
        // remains of every listener that came and went before it: one per
        // scene visit, for the whole session.
        DropExpired();
        auto entry = std::make_shared<Entry>(Entry{std::move(handler)});
        entries_.push_back(entry);
        return Subscription(entry);
    }

    // Listeners are called in the order they subscribed. A listener added
    // while the notice is being sent hears the next one; a listener whose
    // token is dropped meanwhile is skipped.
    void Send(Args... args) {
        std::vector<std::weak_ptr<Entry>> snapshot = entries_;
        for (auto& weak : snapshot)
            if (auto entry = weak.lock()) entry->handler(args...);
        DropExpired();
    }

    std::size_t listener_count() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.expired() ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        Handler handler;
    };
    void DropExpired() {
        std::erase_if(entries_, [](const std::weak_ptr<Entry>& e) { return e.expired(); });
    }
    std::vector<std::weak_ptr<Entry>> entries_;
};

}  // namespace meadow
