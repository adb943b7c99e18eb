// block_test.cpp: the octree's structure, the address arithmetic and the random leaf walk.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/random.h"
#include "world/block.h"
#include "world/blockaddress.h"
#include "support/world_tree.h"

using drennik::Block;
using drennik::Blockaddress;
using worldtest::describe;
using worldtest::tree;

// Checks Block, Blockaddress and the random leaf walk by building small trees, acting on them and
// comparing the outcome. Trees go in through tree and come back through describe, so one string
// holds the children in index order. That text does not show a split block's own flag, so some
// tests set or read it directly. The walk draws from the shared generator in drennik::Random, so a
// test that predicts a draw seeds it again before the walk.
TEST(Block, NewBlockIsSolidLeaf) {
  Block b;
  EXPECT_FALSE(b.is_splitted());
  EXPECT_TRUE(b.is_active());
  EXPECT_EQ(b.get_child(0), nullptr);
}

TEST(Block, SplitOfEmptyLeafGivesEightSolidLeavesAndKeepsOwnFlag) {
  Block b;
  b.deactivate();
  b.split();
  EXPECT_EQ(describe(b), "(SSSSSSSS)");
  EXPECT_FALSE(b.is_active());
  b.get_child(3)->deactivate();
  b.split();  // a split block stays as it is
  EXPECT_EQ(describe(b), "(SSSESSSS)");
  EXPECT_EQ(b.get_child(8), nullptr);
}

TEST(Block, MergeKeepsOwnFlagAndMergingLeafChangesNothing) {
  Block b = tree("(EEEEEEEE)");
  // tree leaves the root's own flag solid, as a new block has it, even when all eight children are
  // empty; without this line the merge would give S.
  b.deactivate();
  b.merge();
  EXPECT_EQ(describe(b), "E");
  b.merge();
  EXPECT_EQ(describe(b), "E");
}

// check works from the leaves up, so a child that has just collapsed counts as a leaf for its
// parent. In (((EEEEEEEE)EEEEEEE)SEEEEEE) child 0 shrinks in two steps to E, and the solid child 1
// then keeps the root split: (ESEEEEEE).
TEST(Block, CheckNormalisesBottomUp) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"(SSSSSSSS)", "S"},
      {"(EEEEEEEE)", "E"},
      {"(SSSSSSSE)", "(SSSSSSSE)"},
      {"((SSSSSSSE)SSSSSSS)", "((SSSSSSSE)SSSSSSS)"},
      {"((SSSSSSSS)SSSSSSS)", "S"},
      {"((SSSSSSSS)(SSSSSSSS)(SSSSSSSS)(SSSSSSSS)(SSSSSSSS)(SSSSSSSS)(SSSSSSSS)(SSSSSSSS))", "S"},
      {"(((EEEEEEEE)EEEEEEE)EEEEEEE)", "E"},
      {"(((EEEEEEEE)EEEEEEE)SEEEEEE)", "(ESEEEEEE)"},
      {"S", "S"},
  };
  for (const Case& c : cases) {
    Block b = tree(c.before);
    b.check();
    EXPECT_EQ(describe(b), c.after) << c.before;
  }
}

TEST(Block, CheckCollapsesAFullDepthSevenUniformTreeInOneCall) {
  Block b;
  unsigned seed = 1;
  // The rolls run from 0 to 99, so 100 passes every split and 0 lets no leaf be solid. That makes
  // 8^7 = 2097152 leaves, confirmed before check has to fold seven levels.
  worldtest::grow(b, 0, 7, 100, 0, seed);  // every block split down to level 7, every leaf empty
  ASSERT_EQ(b.count_leaves(), 2097152u);
  b.check();
  EXPECT_EQ(describe(b), "E");
}

TEST(Block, CopyingCopiesTheWholeSubtree) {
  Block a = tree("((SEEEEEEE)SSSSSSE)");
  Block b = a;
  a.get_child(0)->merge();
  EXPECT_EQ(describe(b), "((SEEEEEEE)SSSSSSE)");
}

TEST(Block, GetStatReturnsCountAndResets) {
  drennik::stat = 5;
  EXPECT_EQ(Block::get_stat(), 5);
  EXPECT_EQ(Block::get_stat(), 0);
}

TEST(Blockaddress, FreshAddressIsAllZero) {
  Blockaddress a;
  EXPECT_EQ(a.get_int_pos(), C3_tpl<std::int32_t>(0, 0, 0));
  EXPECT_EQ(a.get_level(), 0);
  EXPECT_EQ(a.get_current(), nullptr);
  EXPECT_EQ(a.get_parent(), nullptr);
  EXPECT_TRUE(a.is_selected());
  EXPECT_FLOAT_EQ(a.get_scale(), 1.0f);
}

TEST(Blockaddress, DescendArithmetic) {
  Block root = tree("((SSSSSSSS)SSSSSS(SSSSSSSS))");
  Block* seven = root.get_child(7);
  Blockaddress a;
  a.descend(7, seven);
  EXPECT_EQ(a.get_int_pos(), C3_tpl<std::int32_t>(5000000, 5000000, 5000000));
  EXPECT_EQ(a.get_level(), 1);
  EXPECT_EQ(a.get_current(), seven);
  EXPECT_EQ(a.get_parent(), nullptr);
  EXPECT_FLOAT_EQ(a.get_scale(), 0.5f);

  const Blockaddress b = a.get_descend(1, seven->get_child(1));
  // Positions count in ten-millionths of the cube's edge. A step to level 2 moves by 2500000, and
  // index 1 moves only along x: 5000000 + 2500000 = 7500000.
  EXPECT_EQ(b.get_int_pos(), C3_tpl<std::int32_t>(7500000, 5000000, 5000000));
  EXPECT_EQ(b.get_level(), 2);
  EXPECT_EQ(b.get_parent(), seven);
  EXPECT_EQ(b.get_current(), seven->get_child(1));
  EXPECT_EQ(b.get_pos(), C3_tpl<float>(0.75f, 0.5f, 0.5f));
  EXPECT_EQ(b.scale_to_level(C3_tpl<float>(1, 2, 4)), C3_tpl<float>(0.25f, 0.5f, 1.0f));
  EXPECT_EQ(a.get_level(), 1);  // the copy stepped, not a

  Blockaddress c = a;
  c.descend(8, nullptr);  // no such child: nothing changes
  EXPECT_EQ(c.get_int_pos(), a.get_int_pos());
  EXPECT_EQ(c.get_current(), seven);
}

// Seven steps into child 7 add 5000000, 2500000 and so on down to 78125, in all 9921875. As 78125
// is odd, another halving would not give a whole number; the eighth descend leaves level and
// position as they were.
TEST(Blockaddress, EveryCornerIsExactAndTheDeepestLevelIsNeverPassed) {
  Blockaddress a;
  for (int step = 0; step < 7; ++step) a.descend(7, nullptr);
  EXPECT_EQ(a.get_level(), 7);
  EXPECT_EQ(a.get_int_pos().x, 10000000 - 78125);
  EXPECT_FLOAT_EQ(a.get_scale(), 0.0078125f);
  a.descend(7, nullptr);
  EXPECT_EQ(a.get_level(), 7);
  EXPECT_EQ(a.get_int_pos().x, 10000000 - 78125);
}

TEST(Blockaddress, ResetAddressSelectsNoBlock) {
  Blockaddress reset;
  reset.reset_pos();
  Blockaddress a;
  a.select(reset);
  EXPECT_FALSE(a.is_selected());
  for (unsigned i = 0; i < 8; ++i) EXPECT_FALSE(a.get_descend(i, nullptr).is_selected());
  Blockaddress chosen = a.get_descend(5, nullptr);
  a.select(chosen);
  EXPECT_TRUE(a.get_descend(5, nullptr).is_selected());
  EXPECT_FALSE(a.get_descend(4, nullptr).is_selected());
}

// The index of the child the random walk took at its first step.
static int first_choice(Block& root, const Blockaddress& leaf) {
  // The match is by pointer against the root's direct children, so the root must be split and the
  // walk must end at level 1; a deeper leaf gives -1.
  for (unsigned i = 0; i < 8; ++i)
    if (leaf.get_current() == root.get_child(i)) return static_cast<int>(i);
  return -1;
}

TEST(Random, AllEmptyChildrenGiveChildZeroAndDrawNoNumber) {
  Block root = tree("(EEEEEEEE)");
  drennik::Random::sseed(77);
  const unsigned first = drennik::Random::sget();
  drennik::Random::sseed(77);
  const Blockaddress leaf = root.random(Blockaddress());
  EXPECT_EQ(first_choice(root, leaf), 0);
  EXPECT_EQ(drennik::Random::sget(), first);
}

TEST(Random, OnlySolidChildrenAreChosenInAscendingOrder) {
  Block root = tree("(EEESESEE)");
  int seen[2] = {0, 0};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    drennik::Random::sseed(seed);
    // The same seed gives the walk the same draw. With solid children 3 and 5 the range is 2, so
    // draw 0 means child 3 and draw 1 means child 5.
    const int draw = drennik::Random::sget(2);
    drennik::Random::sseed(seed);
    const int choice = first_choice(root, root.random(Blockaddress()));
    EXPECT_EQ(choice, draw == 0 ? 3 : 5) << seed;
    ++seen[draw];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

TEST(Random, LeafRootGivesAnAddressOfNoBlock) {
  Block root;
  const Blockaddress a = root.random(Blockaddress());
  EXPECT_EQ(a.get_current(), nullptr);
  EXPECT_EQ(a.get_level(), 0);
}

TEST(Random, ChanceFollowsLevelsNotVolume) {
  Block root = tree("((SSSSSSSS)SSSSSSS)");
  drennik::Random::sseed(12345);
  const int samples = 64000;
  int inside_zero = 0;
  int first_grandchild = 0;
  for (int n = 0; n < samples; ++n) {
    const Blockaddress a = root.random(Blockaddress());
    ASSERT_NE(a.get_current(), nullptr);
    ASSERT_FALSE(a.get_current()->is_splitted());
    if (a.get_level() == 2) ++inside_zero;
    if (a.get_current() == root.get_child(0)->get_child(0)) ++first_grandchild;
  }
  // Each level is an even draw among eight: about 8000 of the 64000 walks enter child 0 and about
  // 1000 reach its first child. An even draw over the 15 leaves would put 8/15 inside child 0
  // instead.
  EXPECT_NEAR(inside_zero / double(samples), 1.0 / 8, 0.01);
  EXPECT_NEAR(first_grandchild / double(samples), 1.0 / 64, 0.004);
}

TEST(Random, SplitChildIsChosenByItsOwnFlag) {
  Block root = tree("((SSSSSSSS)EEEEEEE)");
  root.get_child(0)->deactivate();  // no solid child at the root: child 0, whatever its flag
  drennik::Random::sseed(3);
  const Blockaddress a = root.random(Blockaddress());
  EXPECT_EQ(a.get_level(), 2);
  EXPECT_EQ(a.get_parent(), root.get_child(0));
}
