#pragma once
// The match board: one controller per board scene ("GameScene_Tiny", "GameScene_Easy",
// "GameScene_Normal", "GameScene_Hard"). It deals the chosen category's
// pictures onto the cards in pairs, shuffles and flies them in, previews the
// faces, turns and matches cards, scores pairs, and moves on to the next
// level or the bonus scene.
//
// The work is split by stage: game_controller.cpp (creation, start, the
// designer-data check), game_controller_deal.cpp (deal, shuffle, preview),
// game_controller_turns.cpp (touches, turns, matching),
// game_controller_scoring.cpp (coins, winning, leaving the board),
// game_controller_found.cpp (the found pair's tick, the lucky badge's place,
// the name and call it is heard by),
// game_controller_win_card.cpp (the win card's coins, level badge and
// fireworks), game_controller_players.cpp (two children taking turns) and game_controller_layout.cpp (the card grid for the shape of
// the window).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/notice.h"
#include "platform/scene/controller.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/types.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;
class SceneObject;

class GameController : public Controller {
public:
    // Card scales of the turn animation, set from the board's scene name.
    Vec3 MinimizeScale{};
    Vec3 MaximizeScale{};
    // Every card; its order is the order of the cover step and the shuffle.
    std::vector<SceneObject*> AllBtns;
    // Cards turned since the last evaluation, in turning order.
    std::vector<SceneObject*> InputBtns;
    // Cards not yet matched.
    std::vector<SceneObject*> btnlist;
    int MatchIndex = 0;
    SceneObject* Winmenu = nullptr;
    SceneObject* LevelNum = nullptr;
    SceneObject* CoinsText = nullptr;
    // Score popups: 0 ordinary, 1 ordinary on a 3:4 view, 2 lucky, 3 lucky on 3:4.
    std::vector<TemplateRef> AddScorePrefabs;
    TemplateRef Firepreafb;
    std::vector<SceneObject*> FireposTrans;
    TemplateRef ExplosionPref;
    // Width over height of the camera view, as the board was last laid out.
    float Aspect = 0;
    SceneObject* LuckyPopup = nullptr;
    // The pair now being scored is a lucky one.
    bool Lucky = false;
    SceneObject* WinLeveltext = nullptr;
    SceneObject* WinCoinsText = nullptr;
    // The two cards of pair i are FirstGroup[i] and SecondGroup[i].
    std::vector<SceneObject*> FirstGroup;
    std::vector<SceneObject*> SecondGroup;
    // The tick a found pair wears until the board is won (optional).
    TemplateRef FoundMark;
    // The win card's extras, all optional: the badge the level line sits on,
    // which grows in; the row the coin icons of this board's coins are
    // placed in, one icon for every 5 coins; the icon; and the count of this
    // board's coins beside the total.
    SceneObject* WinLevelBadge = nullptr;
    SceneObject* WinCoinRow = nullptr;
    TemplateRef WinCoinPref;
    SceneObject* WinBoardCoinsText = nullptr;
    // The big "start now" control: shown for the preview only (optional).
    SceneObject* StartButton = nullptr;
    // The objects along the top of the board. A board that names them lays
    // its cards out under them in the grid that makes the cards largest, as
    // it starts and whenever the window changes shape; one that does not
    // keeps the places its scene gave the cards.
    std::vector<SceneObject*> TopBar;
    // Between neighbouring cards, across and down, in a portrait window and
    // in a landscape one (world units).
    Vec3 CardGap{0.2f, 0.2f, 0};
    Vec3 CardGapLandscape{0.1f, 0.1f, 0};
    // Two children taking turns, all optional: each one's badge at the top
    // of the board (under a holder that places it) and the pair count on
    // it; on the win card each one's badge, pair count and crown.
    std::vector<SceneObject*> PlayerBadges;
    std::vector<SceneObject*> PlayerPairsTexts;
    std::vector<SceneObject*> WinPlayerBadges;
    std::vector<SceneObject*> WinPlayerPairsTexts;
    std::vector<SceneObject*> WinCrowns;
    // The six cover sets and the six picture sets, by category index.
    std::vector<SharedPictures> CardSpriteList;
    std::vector<SharedPictures> ObjectSpriteList;
    // The category's pictures not yet dealt.
    PictureSet SpriteList;
    // This board's category index.
    int index = 0;
    // The layout's card places, in AllBtns order.
    std::vector<Vec3> AllPositions;
    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    AudioSource* ObjectAudioSource = nullptr;

    // The asset catalogue, read under the names the board has always used.
    static inline SharedPictures& AlphabetSprites = AssetCatalogue::AlphabetSprites;
    static inline SharedPictures& NumberSprites = AssetCatalogue::NumberSprites;
    static inline SharedPictures& AnimalSprites = AssetCatalogue::AnimalSprites;
    static inline SharedPictures& BirdSprites = AssetCatalogue::BirdSprites;
    static inline SharedPictures& VegetableSprites = AssetCatalogue::VegetableSprites;
    static inline SharedPictures& FruitsSprites = AssetCatalogue::FruitsSprites;
    static inline SharedPictures& AlphabetCovers = AssetCatalogue::AlphabetCovers;
    static inline SharedPictures& NumberCovers = AssetCatalogue::NumberCovers;
    static inline SharedPictures& AnimalCovers = AssetCatalogue::AnimalCovers;
    static inline SharedPictures& BirdCovers = AssetCatalogue::BirdCovers;
    static inline SharedPictures& VegetableCovers = AssetCatalogue::VegetableCovers;
    static inline SharedPictures& FruitsCovers = AssetCatalogue::FruitsCovers;
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;
    static inline SharedBank& ObjectSounds = AssetCatalogue::ObjectSounds;
    static inline SharedBank& CallSounds = AssetCatalogue::CallSounds;

    // A turning card shows its face this long after its turn begins, and
    // has finished turning once its stretch is over.
    static constexpr double kFaceShowsAfter = 0.2;
    static constexpr double kTurnStretch = 0.75;
    static constexpr double kTurnTime = kFaceShowsAfter + kTurnStretch;
    // The category of the family's own photos.
    static constexpr int kPhotoCategory = 6;

    void OnCreate() override;
    void Start() override;

    // Board start's steps.
    void AssignSprites();
    void ArrangeInRandom();
    void MoveFromOrigin();
    void AssignLevelText();

    // Commands of the board scene.
    void GO();
    void StartMatch();
    void OnButtonClick(SceneObject* btn);

    void PlayObjectname();
    // The grown-ups' choices: a turned card says its name, and two
    // different cards left up turn back at the next press of a card.
    void SayName(const SceneObject& card);
    void TurnBackTheWrongPair();
    void DisableBtnActions();
    void EnableBtnActions();

    void PlayWinPop();
    void PlayClapps();
    void Fireeffect();

private:
    std::vector<ObjectRef> wrong_pair_up_;
    // What the board's difficulty decides, by scene name.
    struct BoardRules {
        int winning_pairs;
        std::int32_t* level_counter;
        bool advances_cover;
        float card_scale;
        // Of the grown-ups' preview time: the youngest remember two pairs
        // quickly and lose patience with a long look.
        double preview_share;
        // A few cards could fill a portrait phone's screen, larger than a
        // landscape window of the same area could show them in a row. In a
        // portrait window their height stops at this share of the window's
        // size (the square root of its visible area); 0: no limit.
        float largest_card_share;
    };
    static const BoardRules* RulesFor(std::string_view scene_name);
    const BoardRules* Rules() const;

    // Designer data the board cannot do without; every problem goes into
    // one error line. Returns whether the deal can go ahead.
    bool CheckDesignerData();
    bool ParseCategory(int& category) const;

    // The deal: those of `pictures` that can be shown, in their order; and
    // the category's cover for this level, or the next one that can be
    // shown (null when none can).
    PictureSet ShowablePictures(const PictureSet& pictures);
    PictureRef ShowableCover(const PictureSet& covers);
    // "board "GameScene_Easy"", as the board's log lines begin.
    std::string BoardName() const;

    // The preview.
    Sequence StartGame();
    Sequence CoverAllBtns();
    // The grown-ups' choice (20 s at first), times this board's share.
    double PreviewTime() const;
    void EndPreview();

    // The card grid (game_controller_layout.cpp).
    bool LaysOutItsGrid() const { return !TopBar.empty(); }
    // Fits the grid to the window: the places into AllPositions, the cards'
    // size into card_scale_. False, changing nothing, if no grid fits.
    bool FitGrid();
    // After a change of the window: every card to its own place in the new
    // grid, at the new size, face up or down and matched or not as it was.
    void FollowTheWindow();
    float CardScale() const;

    // Turns and matching.
    Sequence ButtonAnim(ObjectRef BtnObject);
    Sequence CoverTheButton(ObjectRef CurrentBtn);
    Sequence CheckMatch();
    void SetScalesForBoard();
    static bool IsPair(const SceneObject& a, const SceneObject& b);
    void RemoveFromPlay(const SceneObject& card);

    // Scoring and leaving the board.
    Sequence UpdateCoins(ObjectRef second_card);
    // The found pair (game_controller_found.cpp).
    Sequence MarkAsFound(ObjectRef first, ObjectRef second);
    Sequence ShowLuckyBadge(ObjectRef first, ObjectRef second);
    // Puts the lucky badge over the pair where it covers no card still in
    // play; returns the scale it has room for there.
    float PlaceLuckyBadge(const SceneObject& first, const SceneObject& second);
    // The spoken name: the interface sounds play softer under it.
    Sequence DuckUnderName();
    // On the animal and bird boards: the picture's call, if it has one, on
    // the voices' source once the name before it has ended.
    Sequence CallAfterName(std::string picture);
    ClipRef CallOf(const std::string& picture) const;
    // Two players (game_controller_players.cpp): whether this board is
    // played by two, the badges at its start, a pair found by the child
    // whose turn it is, the turn passed after two different cards.
    bool TwoPlayers() const;
    void SetUpPlayers();
    // The badges come in as play begins: over the preview the start button
    // stands where they go.
    void ShowPlayers();
    void PlayerFoundPair();
    void PassTheTurn();
    void ShowTurn(bool animated);
    Sequence HopTheTurnBadge();
    void ShowPlayersOnWinCard();
    // The win card (game_controller_win_card.cpp).
    void ShowWinCardExtras();
    Sequence CountUpBoardCoins();
    Sequence KeepFireworksBlooming(std::vector<ObjectRef> fireworks);
    Sequence CheckLevelWon();
    Sequence LoadbonusScene();
    TemplateRef ScoreTemplate() const;

    // Card parts: the face is the card's own image, the cover its first child.
    static SceneObject* CoverOf(const SceneObject* card);
    static void ShowCover(const SceneObject* card, bool shown);
    static void SetCardEnabled(SceneObject* card, bool enabled);
    static const std::string& FaceName(const SceneObject* card);
    static void SetText(SceneObject* label, const std::string& text);
    AudioSource* MusicSource() const;

    bool deal_possible_ = false;
    // The place in AllPositions each card of AllBtns was dealt to.
    std::vector<std::size_t> card_slots_;
    // The size the grid gave the cards; 0 while the board keeps its scene's.
    float card_scale_ = 0;
    Subscription view_changed_;
    // Scoring sequences whose coins have not been added yet.
    int awards_in_flight_ = 0;
    // The pair the lucky badge is up over, while it is.
    ObjectRef lucky_first_, lucky_second_;
    // The coins this board has earned, for the win card.
    int coins_this_board_ = 0;
    // Spoken names now playing over the interface sounds, and the interface
    // source's volume to come back to once none is.
    int names_speaking_ = 0;
    float resting_ui_volume_ = 1.0f;
    // The pairs each of two players has found on this board.
    std::array<int, 2> player_pairs_{};
};

}  // namespace meadow
