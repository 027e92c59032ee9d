// The family model's compact texts and lists: a Text gives back what it was made
// from at every length (its length beside its address, or in the store before a long
// text), compares as a std::string_view, and shares the bytes of the whole a part
// comes from; a List keeps its items through growth, erasure, copies and moves, a
// single small item held in place, nested lists owned; a fact's rarely given fields
// share one block, made only when one of them is given and copied with the fact.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/family_model.h"

namespace {

using model::Index;
using model::List;
using model::Text;

// The lengths stand on both sides of the limit that the next test pins: 65534 is the longest Text
// that can be made without the store, and from 65535 on a text has to come from keep().
TEST(ModelText, KeepsEveryLengthWhole) {
  model::TextStore texts;
  for (size_t length : {size_t{1}, size_t{17}, size_t{8192}, size_t{8193}, size_t{65534},
                        size_t{65535}, size_t{65536}, size_t{300000}}) {
    SCOPED_TRACE(length);
    std::string text(length, 'a');
    // A last byte unlike the rest shows a text cut short, which would end in 'a'.
    text.back() = 'z';
    Text kept = texts.keep(text);
    EXPECT_EQ(kept.size(), length);
    EXPECT_EQ(std::string_view(kept), text);
    // The store holds its own copy, so the Text does not hang on `text`, which dies at the end of
    // each turn.
    EXPECT_NE(kept.data(), text.data());
    EXPECT_EQ(kept.back(), 'z');
  }
  EXPECT_TRUE(texts.keep("").empty());
  EXPECT_TRUE(Text().empty());
  EXPECT_TRUE(Text("").empty());
  EXPECT_EQ(Text().view(), std::string_view());
}

// The refusal is an exception and not a cut: 65535 bytes throw, and one byte fewer is accepted
// with its size intact.
TEST(ModelText, ALongTextMadeOutsideTheStoreIsRefused) {
  std::string text(65535, 'x');
  EXPECT_THROW(Text{std::string_view(text)}, std::length_error);
  text.pop_back();
  EXPECT_EQ(Text(std::string_view(text)).size(), 65534u);
}

TEST(ModelText, ComparesAsTheTextItHolds) {
  struct Case {
    const char* a;
    const char* b;
    // Just the sign counts: "Birth" against "Burial" is -1, as 'i' comes before 'u'.
    int order;  // of a against b
  };
  const Case cases[] = {{"Birth", "Birth", 0}, {"Birth", "Burial", -1}, {"Death", "Birth", 1},
                        {"", "a", -1},         {"ab", "a", 1},          {"", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    Text a = c.a, b = c.b;
    EXPECT_EQ(a == b, c.order == 0);
    EXPECT_EQ(a == std::string_view(c.b), c.order == 0);
    // With the plain C string on the left, the comparison must work from that side too.
    EXPECT_EQ(c.b == a, c.order == 0);
    EXPECT_EQ(a < b, c.order < 0);
    EXPECT_EQ(a > std::string(c.b), c.order > 0);
  }
  Text place = "Dissen, Osnabrück";
  EXPECT_EQ(place.find(','), 6u);
  EXPECT_EQ(place.substr(8), "Osnabrück");
  EXPECT_TRUE(place.starts_with("Dis"));
  EXPECT_EQ(std::string("at ") + std::string(place), "at Dissen, Osnabrück");
}

// Equal addresses, not just equal letters, prove the sharing. "Meyer" starts 11 bytes into the
// whole, after "Anna Maria" and a blank. "Vogt" does not occur in the whole, yet must still come
// back right.
TEST(ModelText, APartOfTheWholeSharesItsBytes) {
  model::TextStore texts;
  Text full = texts.keep("Anna Maria Meyer");
  Text given = texts.keepPart(full, "Anna Maria");
  Text surname = texts.keepPart(full, "Meyer");
  Text other = texts.keepPart(full, "Vogt");
  EXPECT_EQ(given, "Anna Maria");
  EXPECT_EQ(given.data(), full.data());
  EXPECT_EQ(surname, "Meyer");
  EXPECT_EQ(surname.data(), full.data() + 11);
  EXPECT_EQ(other, "Vogt");
  EXPECT_TRUE(texts.keepPart(full, "").empty());
}

TEST(ModelList, KeepsItsItemsAsTheyGrowAndShrink) {
  for (size_t count : {0, 1, 2, 4, 5, 100}) {
    SCOPED_TRACE(count);
    List<Index> list;
    std::vector<Index> expected;
    for (Index k = 0; k < count; ++k) {
      list.push_back(k * 3);
      expected.push_back(k * 3);
    }
    EXPECT_EQ(list, expected);
    EXPECT_EQ(list.size(), count);
    EXPECT_EQ(list.empty(), count == 0);
    // After this call the capacity is exactly the count, 0 for an empty list included, and the
    // items must survive the change of storage.
    list.shrink_to_fit();
    EXPECT_EQ(list.capacity(), count);
    EXPECT_EQ(list, expected);
    List<Index> copy = list;
    // Writing to the copy shows whether it has items of its own: the original must still equal
    // `expected`.
    if (count > 0) copy[0] = 999;
    EXPECT_EQ(list, expected);
    List<Index> moved = std::move(list);
    EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): moved from is empty
    EXPECT_EQ(moved, expected);
    // Halving tests shrinking, down to nothing for a single item: 5 becomes 2, and 1 becomes 0.
    moved.resize(count / 2);
    expected.resize(count / 2);
    EXPECT_EQ(moved, expected);
  }
}

TEST(ModelList, ErasesWhatItIsAsked) {
  struct Case {
    std::vector<Index> items;
    Index erased;
    std::vector<Index> left;
  };
  const Case cases[] = {{{}, 1, {}},         {{1}, 1, {}},           {{1}, 2, {1}},
                        {{1, 2, 1}, 1, {2}}, {{3, 1, 2}, 2, {3, 1}}, {{4, 4, 4, 4, 4}, 4, {}}};
  for (const Case& c : cases) {
    List<Index> list = c.items;
    // erase takes out every equal item, not just the first, and returns how many went: {1, 2, 1}
    // without 1 returns 2 and leaves {2}.
    EXPECT_EQ(model::erase(list, c.erased), c.items.size() - c.left.size());
    EXPECT_EQ(list, c.left);
    List<Index> odd = c.items;
    model::erase_if(odd, [](Index item) { return item % 2 == 1; });
    for (Index item : odd) EXPECT_EQ(item % 2, 0u);
  }
}

// The argument refers to an item inside the list that is growing. Its value must be taken before
// the old storage is given up, or the new item would be read from memory no longer valid.
TEST(ModelList, ASingleItemMayBeGrownFromItself) {
  List<Index> list = {7};
  list.push_back(list[0]);
  list.push_back(list.back());
  EXPECT_EQ(list, (std::vector<Index>{7, 7, 7}));
  EXPECT_EQ(list.at(2), 7u);
  EXPECT_THROW(list.at(3), std::out_of_range);
  List<Text> names = {"Anna"};
  names.push_back(names[0]);
  EXPECT_EQ(names, (std::vector<std::string_view>{"Anna", "Anna"}));
}

TEST(ModelList, OwnsTheListsOfItsItems) {
  model::Citation cited;
  cited.page = "folio 12";
  cited.notes = {1, 2};
  List<model::Citation> citations;
  for (int k = 0; k < 9; ++k) citations.push_back(cited);
  List<model::Citation> copy = citations;
  // The ninth copy alone gets a third note; the originals must keep two, which shows that nested
  // lists are copied and not shared.
  copy[8].notes.push_back(3);
  // Nine less the first four leaves five. These move down to the front, and each must bring its
  // own notes and page along.
  citations.erase(citations.begin(), citations.begin() + 4);
  ASSERT_EQ(citations.size(), 5u);
  for (const model::Citation& citation : citations) {
    EXPECT_EQ(citation.notes, (std::vector<Index>{1, 2}));
    EXPECT_EQ(citation.page, "folio 12");
  }
  EXPECT_EQ(copy[8].notes, (std::vector<Index>{1, 2, 3}));
}

TEST(ModelFact, ItsRareFieldsShareOneBlockMadeWhenTheFirstIsGiven) {
  model::Fact fact;
  // Assigning an empty text or list counts as giving nothing, so no block is made. The reads below
  // must then give empty values without one.
  fact.age = "";
  fact.notes = List<Index>{};
  EXPECT_EQ(fact.details(), nullptr);
  EXPECT_TRUE(fact.age.empty());
  EXPECT_TRUE(fact.media.empty());
  EXPECT_EQ(fact.type, "");
  fact.cause = "Fieber";
  ASSERT_NE(fact.details(), nullptr);
  fact.notes.push_back(4);
  fact.address = std::string_view("Hauptstraße 1, Dissen");
  EXPECT_EQ(fact.cause, "Fieber");
  EXPECT_EQ(std::string_view(fact.address), "Hauptstraße 1, Dissen");
  EXPECT_EQ(fact.notes, (std::vector<Index>{4}));
  EXPECT_TRUE(fact.age.empty());

  // Copying a fact copies its block, so changes to the copy's cause and notes leave the first fact
  // alone.
  model::Fact copy = fact;
  copy.cause = "Alter";
  copy.notes.push_back(5);
  EXPECT_NE(copy.details(), fact.details());
  EXPECT_EQ(fact.cause, "Fieber");
  EXPECT_EQ(fact.notes, (std::vector<Index>{4}));
  EXPECT_EQ(copy.notes, (std::vector<Index>{4, 5}));
  copy.age = fact.cause;  // the text, not the block
  EXPECT_EQ(copy.age, "Fieber");

  // A move hands over the block itself: its address stays the same, and the source is left with
  // none.
  model::FactDetails* block = fact.details();
  model::Fact moved = std::move(fact);
  EXPECT_EQ(moved.details(), block);
  EXPECT_EQ(fact.details(), nullptr);  // NOLINT(bugprone-use-after-move): moved from is empty
  List<model::Fact> facts = {moved, copy};
  // Erasing the first of two facts moves the second to its place, block included, so facts[0] is
  // now the one with the cause "Alter".
  facts.erase(facts.begin(), facts.begin() + 1);
  EXPECT_EQ(facts[0].cause, "Alter");
  const model::List<Index>& notes = facts[0].notes;
  EXPECT_EQ(notes.size(), 2u);
}

}  // namespace
