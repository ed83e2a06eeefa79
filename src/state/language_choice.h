#pragma once
// The language the game speaks and writes now, and the one way to change
// it. One lives with each engine (`Of`). The game's setup, which knows the
// media, gives it the way to put a language in place (`set_applier`); a
// grown-up's choice goes through `Choose`, which first has the backend make
// the language's media ready (a browser downloads them).

#include <cstddef>
#include <functional>
#include <utility>

namespace meadow {

class Engine;

class LanguageChoice {
public:
    explicit LanguageChoice(Engine& engine) : engine_(engine) {}
    static LanguageChoice& Of(Engine& engine);

    // Puts the language's media and words in place and shows them.
    using Applier = std::function<void(std::size_t language)>;
    void set_applier(Applier applier) { applier_ = std::move(applier); }

    // The language shown now, as its index in Languages().
    std::size_t current() const { return current_; }
    // The game's setup has put this language in place.
    void set_current(std::size_t language) { current_ = language; }

    // Fetches the language's media, then, once they are ready, puts the
    // language in place and keeps it as the grown-ups' choice. `done` hears
    // whether it changed; a language whose media cannot be had leaves the
    // game as it was.
    void Choose(std::size_t language, std::function<void(bool changed)> done);
    // The same without making it the grown-ups' choice: the system's
    // language at a first start, once a browser has fetched its media.
    void Show(std::size_t language);

    // A screen rebuilt for a new language asks whether the grown-ups'
    // corner was open on it, to open it again; asking forgets it.
    bool TakeReopenCorner();
    void set_reopen_corner() { reopen_corner_ = true; }

private:
    // Fetches, then puts the language in place; `keep` makes it the choice.
    void FetchThenApply(std::size_t language, bool keep, std::function<void(bool changed)> done);

    Engine& engine_;
    Applier applier_;
    std::size_t current_ = 0;
    bool reopen_corner_ = false;
};

}  // namespace meadow
