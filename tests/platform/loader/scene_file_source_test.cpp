/*
 * Tests how scene and template files in JSON become live objects, run through a headless driver.
 * Each test writes its files into a scratch folder, loads a scene by name and then inspects the
 * objects, or the scene manager's last error if the load was refused. The fixture shares one media
 * catalogue and one controller registry with the source, and a controller registered as "Tally"
 * receives the values that the files give to its fields. The driver is made on first use and lives
 * through all the loads of a test, so what a scene leaves behind for the next one can be tested
 * too.
 */
#include "platform/loader/scene_file_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// A designer-filled controller with a field of most kinds and one command.
class Tally : public Controller {
public:
    int count = 0;
    std::string title;
    Vec3 offset;
    // Null until a file names an object. The controller only points at objects, which belong to
    // the loaded scene, so these pointers are good only while that scene is.
    SceneObject* target = nullptr;
    std::vector<SceneObject*> cards;
    PictureRef face;
    std::vector<PictureRef> faces;
    ClipRef click;
    std::vector<ClipRef> clicks;
    AudioSource* voice = nullptr;
    TemplateRef popup;

    std::vector<SceneObject*>* presses = nullptr;  // set by the test once loaded
    void Press(SceneObject* argument) {
        // A Tally that the test has not given a list ignores its presses, so scenes without one
        // can still run their commands.
        if (presses) presses->push_back(argument);
    }
};

class SceneFileSourceTest : public ::testing::Test {
protected:
    // Fills the catalogue and the registry before any source exists, since the source is handed
    // both when it is made. The scratch folder has to wait for SetUp, where a fatal assertion can
    // stop the test.
    SceneFileSourceTest() {
        media_.AddPicture("animal/lion", {"lion", "pictures/animal/lion.png", 1.6f, 1.6f});
        media_.AddClip("ui/tap", {"tap", 0.2, "sounds/ui/tap.ogg"});
        media_.AddPicture("animal/cat", {"cat", "pictures/animal/cat.png", 1.6f, 1.6f});
        // The set names the cat before the lion, while the catalogue got the lion first, so a test
        // can tell the set's order from the order of adding.
        media_.AddSet("objects/animal", {"animal/cat", "animal/lion"});
        // The same clip twice on purpose: a bank may repeat an entry, and a list field has to keep
        // both.
        media_.AddBank("ui", {"ui/tap", "ui/tap"});
        registry_.Register<Tally>("Tally", [](ControllerType::Builder<Tally>& t) {
            // The files use the names given here, such as "Count", and not those of the C++
            // members.
            t.Field("Count", &Tally::count);
            t.Field("Title", &Tally::title);
            t.Field("Offset", &Tally::offset);
            t.Field("Target", &Tally::target);
            t.Field("Cards", &Tally::cards);
            t.Field("Face", &Tally::face);
            t.Field("Click", &Tally::click);
            t.Field("Faces", &Tally::faces);
            t.Field("Clicks", &Tally::clicks);
            t.Field("Voice", &Tally::voice);
            t.Field("Popup", &Tally::popup);
            t.Command("Press", &Tally::Press);
        });
    }

    void SetUp() override {
        // mkdtemp replaces the X's in place and makes a folder of its own for this test, so tests
        // running side by side do not meet.
        std::string pattern = (fs::temp_directory_path() / "meadow-scenes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Templates are looked for in this subfolder; Write does not create folders, so it has to
        // exist first.
        fs::create_directory(folder_ / "templates");
    }
    void TearDown() override {
        // The driver was built on the source and the registry, so it goes first, while both still
        // exist.
        driver_.reset();
        // Passing an error code keeps remove_all from throwing, so a failed cleanup does not fail
        // the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void Write(const std::string& relative, const std::string& json) {
        // Replaces a file of the same name. The temporary stream closes at the end of the
        // statement, so a load that follows sees the whole text.
        std::ofstream(folder_ / relative, std::ios::binary) << json;
    }

    HeadlessDriver& Driver() {
        // Made on first use, not in the constructor, because folder_ is only known after SetUp.
        // Later calls return the same driver, which keeps the current scene and the templates
        // already read.
        if (!driver_) {
            source_ = std::make_unique<SceneFileSource>(folder_, media_, registry_, source_log_.log());
            driver_ = std::make_unique<HeadlessDriver>(*source_, registry_);
        }
        return *driver_;
    }
    SceneManager& scenes() { return Driver().engine().scenes(); }
    // The object has to be in the loaded scene and carry a Tally, as both pointers are followed.
    // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value. The reference is good only until the next scene is loaded.
    Tally& TallyOn(std::string_view name) {
        SceneObject* object = Driver().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->FindController<Tally>();
    }

    fs::path folder_;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog source_log_;
    // Declared after the catalogue, registry and log it is given, and before the driver that uses
    // it: members are destroyed in reverse order, so nothing goes before its user.
    std::unique_ptr<SceneFileSource> source_;
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(SceneFileSourceTest, LoadsTheTreeItsComponentsAndControllerFields) {
    // "Target" names an object that stands further down, so names can be resolved only once the
    // whole tree is known. There are two objects called "Card", which is why "Cards" reaches them
    // by path.
    Write("Board.json", R"json({"objects": [
        {"name": "Board", "controllers": [{"type": "Tally", "fields": {
            "Count": 3, "Title": "Meadow", "Offset": [1, 2],
            "Target": "Later", "Cards": ["Row/Card", "Spare/Card"],
            "Face": "animal/lion", "Click": "ui/tap", "Voice": "Speaker"}}]},
        {"name": "Row", "position": [0, 1.5, 0], "children": [
            {"name": "Card", "tag": "Closed", "active": false, "scale": [2, 2, 1], "rotation": 90,
             "image": {"picture": "animal/lion", "color": [1, 0.5, 0], "size": [1.6, 2]},
             "text": {"text": "Lion", "align": "left"}}]},
        {"name": "Spare", "children": [{"name": "Card"}]},
        {"name": "Speaker", "audio": {"clip": "ui/tap", "volume": 0.5, "loop": true}},
        {"name": "Later"}
    ]})json");
    Driver().Load("Board");
    // A refused load leaves another scene active, so this comes before anything is looked up and
    // prints the reason if it fails.
    ASSERT_EQ(scenes().active_scene_name(), "Board") << scenes().last_load_error();

    SceneObject* card = Driver().Find("Row")->child(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tag(), "Closed");
    EXPECT_FALSE(card->active_self());
    EXPECT_EQ(card->local_scale(), (Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(card->local_rotation(), 90);
    // The card has no position of its own; the 1.5 comes from its parent "Row".
    EXPECT_FLOAT_EQ(card->world_position().y, 1.5f);
    ASSERT_TRUE(card->image);
    EXPECT_EQ(card->image->picture, media_.FindPicture("animal/lion"));
    // The file gives three numbers, and the fourth, alpha, defaults to 1.
    EXPECT_EQ(card->image->color, (Color{1, 0.5f, 0, 1}));
    // The height is the 2 from the image's "size". It is neither the picture's own 1.6 nor
    // multiplied by the object's scale of 2, which would give 4.
    EXPECT_FLOAT_EQ(card->image->DrawHeight(), 2);
    ASSERT_TRUE(card->text);
    EXPECT_EQ(card->text->align, TextAlign::Left);

    AudioSource* speaker = Driver().Find("Speaker")->audio();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->clip(), media_.FindClip("ui/tap"));
    EXPECT_FLOAT_EQ(speaker->volume(), 0.5f);
    EXPECT_TRUE(speaker->loop());

    const Tally& tally = TallyOn("Board");
    EXPECT_EQ(tally.count, 3);
    EXPECT_EQ(tally.title, "Meadow");
    // Two numbers are enough for a Vec3 field; z stays 0.
    EXPECT_EQ(tally.offset, (Vec3{1, 2, 0}));
    EXPECT_EQ(tally.target, Driver().Find("Later"));
    // The cards come in the order of the list, and each path leads to the "Card" under its own
    // parent.
    EXPECT_EQ(tally.cards, (std::vector<SceneObject*>{card, Driver().Find("Spare")->child(0)}));
    EXPECT_EQ(tally.face, media_.FindPicture("animal/lion"));
    EXPECT_EQ(tally.click, media_.FindClip("ui/tap"));
    EXPECT_EQ(tally.voice, speaker);
}

TEST_F(SceneFileSourceTest, ButtonsRunTheirCommandOnTheNamedControllerUntilItIsGone) {
    // Two objects carry a Tally, so "Tally.Press" alone would be ambiguous; "on" picks the one on
    // "Board". "self" stands for the button's own object, while another argument is the name of an
    // object.
    Write("Board.json", R"json({"objects": [
        {"name": "Board", "controllers": [{"type": "Tally"}]},
        {"name": "Bystander", "controllers": [{"type": "Tally"}]},
        {"name": "Lion", "position": [-1, 0], "image": {"size": [1, 1]},
         "button": {"command": "Tally.Press", "argument": "self", "on": "Board"}},
        {"name": "Zebra", "position": [1, 0], "image": {"size": [1, 1]},
         "button": {"command": "Tally.Press", "argument": "Lion", "on": "Board", "read_last": true}}
    ]})json");
    Write("Empty.json", R"json({"objects": []})json");
    Driver().Load("Board");
    ASSERT_EQ(scenes().active_scene_name(), "Board") << scenes().last_load_error();
    std::vector<SceneObject*> presses, bystander_presses;
    // Set after the load, since it is the load that creates the controllers.
    TallyOn("Board").presses = &presses;
    TallyOn("Bystander").presses = &bystander_presses;
    SceneObject* lion = Driver().Find("Lion");

    EXPECT_TRUE(Driver().Tap("Lion"));
    EXPECT_TRUE(Driver().Tap("Zebra"));
    // Lion passes itself and Zebra passes Lion, so both taps record the same object.
    EXPECT_EQ(presses, (std::vector<SceneObject*>{lion, lion}));
    EXPECT_TRUE(bystander_presses.empty());
    EXPECT_EQ(lion->button->command_name, "Tally.Press");
    EXPECT_FALSE(lion->button->read_last);
    EXPECT_TRUE(Driver().Find("Zebra")->button->read_last);  // a screen's tool, for the keyboard focus

    // A copy of the command kept past its scene must not reach the freed controller.
    const std::function<void()> kept = lion->button->on_tap;
    // Loading another scene takes the Tally that the kept command was bound to. The list presses
    // belongs to the test and is still there to show whether the command ran.
    Driver().Load("Empty");
    ASSERT_EQ(scenes().active_scene_name(), "Empty");
    kept();
    // Still the two taps from before. Only the count is compared, because the recorded pointers
    // belong to the scene that has gone.
    EXPECT_EQ(presses.size(), 2u);
}

// Builds a chain in which each object is the only child of the one before, named by its depth from
// 1. Nested(2) gives L1 holding L2, whose list of children is empty. The first loop opens the
// levels and the second closes as many.
std::string Nested(int levels) {
    std::string json;
    for (int i = 1; i <= levels; ++i) json += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 1; i <= levels; ++i) json += "]}";
    return R"({"objects": [)" + json + "]}";
}

// A scene whose first object is "Board" with one Tally. fields is a JSON object as text;
// more_objects is put straight after Board, so it must start with a comma unless it is empty.
std::string BoardWith(const std::string& fields, const std::string& more_objects = "") {
    return R"({"objects": [{"name": "Board", "controllers": [{"type": "Tally", "fields": )" + fields + "}]}" +
           more_objects + "]}";
}

// One object with that many controllers; the comma goes before each but the first, so a count of 1
// still gives valid JSON.
std::string ManyTallies(int count) {
    std::string controllers;
    for (int i = 0; i < count; ++i) controllers += std::string(i ? "," : "") + R"({"type": "Tally"})";
    return R"({"objects": [{"name": "Board", "controllers": [)" + controllers + "]}]}";
}

TEST_F(SceneFileSourceTest, PathsAndTrackTargetsFindTheOneObjectThroughNamesManyShare) {
    // Two shelves and two boxes share their names; only one toy lies at the
    // end of the path, so the path names exactly one object.
    Write("Board.json", BoardWith(R"({"Target": "Shelf/Box/Toy", "Cards": ["Shelf/Box/Toy", "Shelf/Box/Toy"]})",
                                  R"(, {"name": "Shelf", "children": [{"name": "Box"}]},
        {"name": "Shelf", "children": [{"name": "Box", "children": [{"name": "Toy"}]}],
         "animator": {"triggers": {"Open": [{"target": "Toy"}, {"target": "Box"}, {"target": "Toy"}]}}})"));
    // Exactly 10,000 controllers still load; the table of broken files below has 10,001, which is
    // refused. Together they pin the limit from both sides.
    Write("Limit.json", ManyTallies(10'000));
    Driver().Load("Board");
    ASSERT_EQ(scenes().active_scene_name(), "Board") << scenes().last_load_error();
    const Tally& tally = TallyOn("Board");
    ASSERT_NE(tally.target, nullptr);
    EXPECT_EQ(tally.target->name(), "Toy");
    // Up from the toy through its box to the second shelf, the one with the animator. Its "Box" is
    // found although the first shelf has one too, because a track's target is sought among the
    // animator's own descendants. Naming "Toy" twice gives two tracks and not an error.
    EXPECT_EQ(tally.target->parent()->parent()->animator->triggers.at("Open").size(), 3u);
    // A list may name the same object twice, and both places hold the same pointer.
    EXPECT_EQ(tally.cards, (std::vector<SceneObject*>{tally.target, tally.target}));

    Driver().Load("Limit");
    EXPECT_EQ(scenes().active_scene_name(), "Limit") << scenes().last_load_error();
}

TEST_F(SceneFileSourceTest, ListFieldsTakeASetOrABankOfTheCatalogueInOrder) {
    // An object with the key "set" or "bank" stands in place of a list, and is replaced by the
    // entries the catalogue holds under that name.
    Write("Board.json", R"json({"objects": [{"name": "Board", "controllers": [{"type": "Tally",
        "fields": {"Faces": {"set": "objects/animal"}, "Clicks": {"bank": "ui"}}}]}]})json");
    Driver().Load("Board");
    ASSERT_EQ(scenes().active_scene_name(), "Board") << scenes().last_load_error();
    Tally& tally = TallyOn("Board");
    ASSERT_EQ(tally.faces.size(), 2u);
    // Cat first, as in the set, although the lion was added to the catalogue before it.
    EXPECT_EQ(tally.faces[0]->name, "cat");
    EXPECT_EQ(tally.faces[1]->name, "lion");
    ASSERT_EQ(tally.clicks.size(), 2u);
    EXPECT_EQ(tally.clicks[0], tally.clicks[1]);  // one clip, listed twice: the same clip

    // A set the catalogue does not know refuses the whole scene rather than leave the field empty.
    Write("Broken.json", R"json({"objects": [{"name": "Board", "controllers": [{"type": "Tally",
        "fields": {"Faces": {"set": "objects/yeti"}}}]}]})json");
    Driver().Load("Broken");
    EXPECT_NE(scenes().last_load_error().find(R"(no picture set "objects/yeti")"), std::string::npos)
        << scenes().last_load_error();
}

TEST_F(SceneFileSourceTest, ABrokenFileNamesItsFileAndFaultAndKeepsThePreviousScene) {
    // The json is written to the file of the named scene. Each piece of text in says has to appear
    // in the error, in any order, so the rest of the wording is free to change.
    struct Case {
        const char* label;
        std::string json;
        std::vector<std::string> says;
        // Only the case that reaches outside the folder asks for another scene.
        std::string scene = "Broken";
    };
    // Starts with a comma, since BoardWith puts it straight after its first object.
    const std::string kSecondTally = R"(, {"name": "B", "controllers": [{"type": "Tally"}]})";
    // Every fault is expected to name the file, and where one object is to blame, that object too.
    // The text with 200 open brackets is never closed: the limit of 128 levels has to stop the
    // reading before the missing brackets are noticed.
    const std::vector<Case> cases = {
        {"not JSON", R"({"objects": [{"name": "Card",})", {"Broken.json", "parse error"}},
        {"unknown key", R"({"objects": [{"name": "Card", "positon": [0, 0]}]})",
         {"Broken.json", R"(object "Card")", R"(unknown key "positon")"}},
        {"unknown controller type", R"({"objects": [{"name": "Board", "controllers": [{"type": "Tallly"}]}]})",
         {"Broken.json", R"(object "Board")", R"("Tallly")"}},
        {"unknown field", BoardWith(R"({"Cout": 1})"), {"Broken.json", R"(object "Board")", R"(no field "Cout")"}},
        {"wrong value type", BoardWith(R"({"Count": "three"})"),
         {"Broken.json", R"(object "Board")", R"(field "Count")", "whole number"}},
        {"missing object", BoardWith(R"({"Target": "Ghost"})"),
         {"Broken.json", R"(object "Board")", R"(field "Target")", R"("Ghost")"}},
        {"ambiguous name",
         BoardWith(R"({"Target": "Twin"})", R"(, {"name": "Twin"}, {"name": "Row", "children": [{"name": "Twin"}]})"),
         {"Broken.json", R"(object "Board")", R"(field "Target")", "ambiguous"}},
        {"missing picture", R"({"objects": [{"name": "Card", "image": {"picture": "animal/yeti"}}]})",
         {"Broken.json", R"(object "Card")", R"("animal/yeti")"}},
        {"missing clip", BoardWith(R"({"Click": "ui/none"})"),
         {"Broken.json", R"(object "Board")", R"(field "Click")", R"("ui/none")"}},
        {"missing template", BoardWith(R"({"Popup": "confetti"})"),
         {"Broken.json", R"(object "Board")", R"(field "Popup")", "confetti.json", "not found"}},
        {"template with a button", BoardWith(R"({"Popup": "bad"})"),
         {"Broken.json", R"(object "Board")", "bad.json", R"(object "Spark")", "button"}},
        {"button between two controllers",
         BoardWith("{}", kSecondTally + R"(, {"name": "Lion", "button": {"command": "Tally.Press"}})"),
         {"Broken.json", R"(object "Lion")", "ambiguous"}},
        {"too deep", Nested(40), {"Broken.json", R"(object "L32")", "deeper than 32"}},
        {"values nested too deep", R"({"objects": [{"name": "Card", "tag": )" + std::string(200, '[') + "]}]}",
         {"Broken.json", "deeper than 128 levels"}},
        {"too many controllers", ManyTallies(10'001),
         {"Broken.json", R"(object "Board")", "more than 10000 controllers"}},
        {"path with an empty name", BoardWith(R"({"Target": "Row//Card"})", R"(, {"name": "Row"})"),
         {"Broken.json", R"(object "Board")", "empty name"}},
        {"path to nothing", BoardWith(R"({"Target": "Row/Ghost"})", R"(, {"name": "Row"})"),
         {"Broken.json", R"(object "Board")", R"(no object "Row/Ghost")"}},
        {"ambiguous path",
         BoardWith(R"({"Target": "Row/Twin"})",
                   R"(, {"name": "Row", "children": [{"name": "Twin"}]}, {"name": "Row", "children": [{"name": "Twin"}]})"),
         {"Broken.json", R"(object "Board")", R"(ambiguous object "Row/Twin": 2 objects)"}},
        {"animation of a stranger",
         R"({"objects": [{"name": "Card", "animator": {"triggers": {"Pop": [{"target": "Card"}]}}}]})",
         {"Broken.json", R"(object "Card")", R"(no child or descendant named "Card")"}},
        {"name reaching outside the folder", "", {R"("../Good")", "not allowed"}, "../Good"},
        {"unknown anchor", R"({"objects": [{"name": "Card", "layout": {"anchor": "middle"}}]})",
         {"Broken.json", R"(object "Card")", R"(layout.anchor: "middle" is not one of)"}},
        {"anchor beyond the edge", R"({"objects": [{"name": "Card", "layout": {"anchor": [0, 1.5]}}]})",
         {"Broken.json", R"(object "Card")", "layout.anchor[1]"}},
        {"cover without an image", R"({"objects": [{"name": "Sky", "layout": {"cover": true}}]})",
         {"Broken.json", R"(object "Sky")", "no image to cover with"}},
        {"landscape picture missing",
         R"({"objects": [{"name": "Sky", "image": {}, "layout": {"landscape": {"picture": "animal/yeti"}}}]})",
         {"Broken.json", R"(object "Sky")", R"(layout.landscape.picture: no picture "animal/yeti")"}},
        {"misspelt landscape key", R"({"objects": [{"name": "Card", "layout": {"landscape": {"postion": [0, 0]}}}]})",
         {"Broken.json", R"(object "Card")", R"(unknown key "postion")"}},
    };
    // The scene that has to survive every refused load below; "Keep" is the object looked for to
    // prove it.
    Write("Good.json", R"json({"objects": [{"name": "Keep"}]})json");
    // The button sits on a child and not on the template's root, so the whole tree of a template
    // has to be checked. The error names the template and "Spark" beside the scene and object that
    // asked for it.
    Write("templates/bad.json",
          R"json({"object": {"name": "Pop", "children": [{"name": "Spark", "button": {}}]}})json");
    Driver().Load("Good");
    ASSERT_EQ(scenes().active_scene_name(), "Good") << scenes().last_load_error();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty json means that nothing is written. For "../Good" a write would land outside
        // the scratch folder, and the name has to be refused before any file is sought.
        if (!c.json.empty()) Write(c.scene + ".json", c.json);
        // The cases reuse Broken.json, so each load has to read the file again instead of
        // remembering the last failure.
        Driver().Load(c.scene);
        EXPECT_EQ(scenes().active_scene_name(), "Good");
        // The name of the active scene alone would not show that its objects are still there.
        EXPECT_NE(Driver().Find("Keep"), nullptr);
        for (const std::string& fragment : c.says)
            EXPECT_NE(scenes().last_load_error().find(fragment), std::string::npos)
                << "missing " << fragment << " in: " << scenes().last_load_error();
    }
    // The scene manager reports a failed load; the source adds nothing.
    EXPECT_TRUE(source_log_.lines().empty());
}

// The text repeated `times` times, with `between` after each but the last.
std::string Repeated(const std::string& text, std::size_t times, const std::string& between = "") {
    std::string all;
    // Puts between before each text except the first: "line" three times with "\n" gives
    // "line\nline\nline". Zero times gives an empty string.
    for (std::size_t i = 0; i < times; ++i) all += (i ? between : "") + text;
    return all;
}

// A label may hold 2,000 characters on 20 lines; a longer one is cut to its
// beginning, and the designer hears which file and object went too far.
TEST_F(SceneFileSourceTest, ALabelOverTheLimitsIsCutToItsBeginningAndNamedInTheLog) {
    struct Case {
        const char* label;
        std::string text;
        std::string kept;
    };
    // One character in two bytes of UTF-8. 2,001 of them are 4,002 bytes and have to be cut to
    // 4,000, which shows that the limit counts characters and that none is split.
    const std::string e_acute = "\xC3\xA9";
    // Exactly at both limits: 19 lines of 99 characters and a newline make 1,900, and the 100 of
    // the last line make 2,000 on 20 lines. Newlines therefore count as characters.
    const std::string full = Repeated(std::string(99, 'x'), 19, "\n") + "\n" + std::string(100, 'x');
    const std::vector<Case> cases = {
        {"20 lines, 2,000 characters", full, full},
        {"100,000 lines", Repeated("line", 100'000, "\n"), Repeated("line", 20, "\n")},
        {"a 21st line", full + "\n", full},
        {"2,001 characters of two bytes", Repeated(e_acute, 2001), Repeated(e_acute, 2000)},
    };
    Write("Empty.json", R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string json_text;
        // A raw newline is not allowed inside a JSON string, so it is written as a backslash and
        // an n. The texts here hold no quotes or backslashes, which would need the same care.
        for (char ch : c.text) json_text += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        Write("Sign.json", R"({"objects": [{"name": "Label", "text": {"text": ")" + json_text + R"("}}]})");
        // The source keeps one log for the whole test, so only the lines after this mark belong to
        // the case.
        const std::size_t logged_before = source_log_.lines().size();
        Driver().Load("Sign");
        ASSERT_EQ(scenes().active_scene_name(), "Sign") << scenes().last_load_error();
        const std::string& shown = Driver().Find("Label")->text->text;
        // The sizes are compared first and the texts only as true or false, so a failure prints
        // two numbers rather than thousands of characters.
        EXPECT_EQ(shown.size(), c.kept.size());
        EXPECT_TRUE(shown == c.kept);

        const std::vector<std::string> logged(source_log_.lines().begin() + logged_before, source_log_.lines().end());
        // A text at the limits is kept silently. The streamed front() is evaluated only if the
        // check fails, when there is a line to show.
        if (c.kept == c.text) {
            EXPECT_TRUE(logged.empty()) << logged.front();
        } else {
            ASSERT_EQ(logged.size(), 1u);
            for (const char* fragment : {"warning: ", "Sign.json", R"(object "Label")", "2000 characters", "20 lines"})
                EXPECT_NE(logged[0].find(fragment), std::string::npos) << fragment << " not in: " << logged[0];
        }
        Driver().Load("Empty");  // the next case loads its own "Sign" afresh
    }
}

// Written on the portrait design area (7.5 x 10) and the landscape one
// (10 x 7.5): a 540 x 960 phone shows the portrait one whole with bands above
// and below it, a 1600 x 900 window 13.33 x 7.5 units.
TEST_F(SceneFileSourceTest, ALayoutPlacesObjectsForTheShapeOfTheWindowAsTheSceneStartsAndWhenItTurns) {
    // "landscape" holds only what differs when the window is wide; what it leaves out is taken
    // from the object itself. "Loose" has no layout, so it shows what a change of shape does to an
    // ordinary object.
    Write("Shapes.json", R"json({"objects": [
        {"name": "Sky", "image": {"picture": "animal/cat", "size": [7.5, 13.4]},
         "layout": {"cover": true, "landscape": {"picture": "animal/lion"}}},
        {"name": "Home", "position": [-3, 4.3], "scale": [0.8, 0.8],
         "layout": {"anchor": "top-left", "landscape": {"position": [-4, 2.9], "scale": [0.7, 0.7], "grow": true}}},
        {"name": "Middle", "position": [0, -1], "layout": {"landscape": {"position": [2, 0]}}},
        {"name": "Panel", "position": [0, 0.5], "layout": {"landscape": {"scale": [1.2, 1.2]}}},
        {"name": "Loose", "position": [1, 1]}
    ]})json");
    Driver().Load("Shapes");
    ASSERT_EQ(scenes().active_scene_name(), "Shapes") << scenes().last_load_error();
    auto object = [&](std::string_view name) -> SceneObject& { return *Driver().Find(name); };

    // Portrait, as drawn: the bands of a 9:16 phone keep the corner where it is.
    EXPECT_EQ(object("Home").local_position(), (Vec3{-3, 4.3f, 0}));
    // The 540 x 960 window shows 7.5 x 13.33 units. The sky's 7.5 x 13.4 already covers that, so
    // its size stays as written and the landscape picture is not used.
    EXPECT_EQ(object("Sky").image->picture_name(), "cat");
    EXPECT_FLOAT_EQ(object("Sky").image->width, 7.5f);
    EXPECT_FLOAT_EQ(object("Sky").image->height, 13.4f);

    // The layout is done by the time controllers hear of the change.
    std::vector<Vec3> middle_when_heard;
    // The callback writes to a list that is declared before the subscription, and so outlives it.
    const Subscription listening = Driver().engine().view_changed().Subscribe(
        [&] { middle_when_heard.push_back(object("Middle").local_position()); });
    // A motion of the old layout lands at once rather than carry "Loose" on.
    Driver().engine().tweens().MoveTo(object("Loose"), {3, 3, 0}, {.duration = 10});
    // 1600 x 900 turns the window from portrait to landscape; the results are checked after one
    // step.
    Driver().engine().camera().SetViewport(1600, 900);
    Driver().Step();
    // Exactly one notice, and by then "Middle" is already at its landscape place.
    EXPECT_EQ(middle_when_heard, (std::vector<Vec3>{{2, 0, 0}}));
    // The motion was to take 10 seconds, yet after a single step the object is at its end and no
    // tween is left.
    EXPECT_EQ(object("Loose").local_position(), (Vec3{3, 3, 0}));
    EXPECT_EQ(Driver().engine().tweens().active_count(), 0u);

    // Landscape: the corner moves out with the wider window and the control
    // grows with its length; the panel keeps its place and only grows.
    const ViewArea view = Driver().engine().view();
    ASSERT_TRUE(view.landscape());
    // Its margins to the left and top edges, 1 and 0.85 on the design area, grow with it.
    const Vec3 home = object("Home").local_position();
    // The landscape area is 10 wide, so x = -4 lies 1 from its left edge at -5. That margin is
    // multiplied by grow and measured from the real edge of the window, about -6.67.
    EXPECT_NEAR(home.x, -view.visible_width / 2 + 1 * view.grow, 1e-4);
    // Half of the design height is 3.75, and 3.75 - 2.9 = 0.85 is the margin to the top.
    EXPECT_NEAR(home.y, view.visible_height / 2 - 0.85f * view.grow, 1e-4);
    // "grow" multiplies the landscape scale of 0.7, not the 0.8 of the portrait layout.
    EXPECT_NEAR(object("Home").local_scale().x, 0.7f * view.grow, 1e-5);
    EXPECT_GT(view.grow, 1.f);
    // Its landscape part gives only a scale, so the position is the one written on the object.
    EXPECT_EQ(object("Panel").local_position(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(object("Panel").local_scale(), (Vec3{1.2f, 1.2f, 1}));
    // The wide window's own picture, grown from its 1.6 x 1.6 to cover 13.33 x 7.5.
    EXPECT_EQ(object("Sky").image->picture_name(), "lion");
    EXPECT_NEAR(object("Sky").image->width, view.visible_width, 1e-3);
    // The width is meant here too. Covering needs the larger of 13.33 / 1.6 = 8.33 and 7.5 / 1.6 =
    // 4.69, and a square picture grown by 8.33 is 13.33 on both sides.
    EXPECT_NEAR(object("Sky").image->height, view.visible_width, 1e-3);

    // Turned back, everything is as it was; an unchanged window sends nothing.
    Driver().engine().camera().SetViewport(540, 960);
    // Two frames, but only one more notice: the second frame finds the window unchanged.
    Driver().StepFrames(2);
    EXPECT_EQ(middle_when_heard, (std::vector<Vec3>{{2, 0, 0}, {0, -1, 0}}));
    EXPECT_EQ(object("Home").local_position(), (Vec3{-3, 4.3f, 0}));
    // Back to exactly 0.8, so the layout starts from the written values each time; working from
    // the last result would keep the growth of the wide window.
    EXPECT_EQ(object("Home").local_scale(), (Vec3{0.8f, 0.8f, 1}));
    EXPECT_EQ(object("Middle").local_position(), (Vec3{0, -1, 0}));
    EXPECT_EQ(object("Sky").image->picture_name(), "cat");
    EXPECT_FLOAT_EQ(object("Sky").image->height, 13.4f);
}

TEST_F(SceneFileSourceTest, TemplatesAreReadOnceAndCopiesCarryTheirImageAndAnimation) {
    // The first track has no target and so acts on the template's root; the second names the child
    // "Spark". "autoplay" names the trigger to run when a copy appears.
    Write("templates/pop.json", R"json({"object": {"name": "Pop", "image": {"picture": "animal/lion"},
        "animator": {"autoplay": "Grow", "triggers": {"Grow": [
            {"property": "scale", "mode": "from", "value": [0, 0, 0], "duration": 0.5, "ease": "spring"},
            {"target": "Spark", "property": "position", "value": [0, 1], "relative": true}]}},
        "children": [{"name": "Spark", "text": {"text": "+5"}}]}})json");
    Write("A.json", BoardWith(R"({"Popup": "pop"})"));
    Write("B.json", BoardWith(R"({"Popup": "pop"})"));
    Driver().Load("A");
    ASSERT_EQ(scenes().active_scene_name(), "A") << scenes().last_load_error();
    const TemplateRef pop = TallyOn("Board").popup;
    ASSERT_NE(pop, nullptr);

    // With the file gone, scene B can load only if the source still has the template from scene A.
    fs::remove(folder_ / "templates" / "pop.json");
    Driver().Load("B");
    ASSERT_EQ(scenes().active_scene_name(), "B") << scenes().last_load_error();
    // The same pointer and not just an equal template: the second scene shares the one already
    // read.
    EXPECT_EQ(TallyOn("Board").popup, pop);

    // Makes a live copy in the active scene; the template itself stays as it was read, ready for
    // further copies.
    SceneObject& copy = scenes().Instantiate(*pop, {2, 0, 0});
    ASSERT_TRUE(copy.image);
    EXPECT_EQ(copy.image->picture, media_.FindPicture("animal/lion"));
    ASSERT_TRUE(copy.animator);
    const std::vector<AnimationTrack>& grow = copy.animator->triggers.at("Grow");
    // Checked with ASSERT because the lines below index both tracks, which stand in the order of
    // the file.
    ASSERT_EQ(grow.size(), 2u);
    EXPECT_EQ(grow[0].ease, Ease::Spring);
    EXPECT_EQ(grow[0].mode, AnimationTrack::Mode::From);
    EXPECT_TRUE(grow[1].relative);
    EXPECT_EQ(grow[1].property, AnimationTrack::Property::Position);
    ASSERT_EQ(copy.child_count(), 1u);
    EXPECT_EQ(copy.child(0)->text->text, "+5");
    // One tween for each track of "Grow": the scale of the copy and the position of its child.
    EXPECT_EQ(Driver().engine().tweens().active_count(), 2u);  // the autoplay trigger ran
}

}  // namespace
}  // namespace meadow
