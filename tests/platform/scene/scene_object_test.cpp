#include "platform/scene/scene_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace meadow {
namespace {

// Board > Row > Card, with the row taken off the board: the row's subtree
// is in the caller's hands, as when an object is moved to a new parent.
struct DetachedRow {
    std::unique_ptr<SceneObject> board = std::make_unique<SceneObject>("Board");
    SceneObject* card = nullptr;
    std::unique_ptr<SceneObject> row;

    DetachedRow() {
        SceneObject& placed = board->AddChild(std::make_unique<SceneObject>("Row"));
        card = &placed.AddChild(std::make_unique<SceneObject>("Card"));
        row = board->DetachChild(placed);
    }
};

TEST(SceneObjectTest, AnObjectCannotBecomeItsOwnAncestorAndStaysWithTheCaller) {
    DetachedRow tree;
    SceneObject* row = tree.row.get();
    EXPECT_THROW(tree.card->AddChild(std::move(tree.row)), std::invalid_argument);  // under its own child
    ASSERT_EQ(tree.row.get(), row);
    EXPECT_THROW(row->AddChild(std::move(tree.row)), std::invalid_argument);  // under itself
    ASSERT_EQ(tree.row.get(), row);
    EXPECT_THROW(row->AddChild(nullptr), std::invalid_argument);

    // The tree is as it was, and the row can still go anywhere outside itself.
    EXPECT_EQ(row->child_count(), 1u);
    EXPECT_EQ(tree.card->parent(), row);
    EXPECT_EQ(tree.card->child_count(), 0u);
    EXPECT_EQ(row->parent(), nullptr);
    SceneObject& moved = tree.board->AddChild(std::move(tree.row));
    EXPECT_EQ(&moved, row);
    EXPECT_TRUE(tree.card->IsDescendantOf(*tree.board));
}

}  // namespace
}  // namespace meadow
