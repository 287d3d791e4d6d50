// The symbol tables' index of names.
#include "compiler/name_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A full index finds each of its names, however their slots collide and
// wrap past the last one, and nothing else.
TEST(NameIndex, FullIndexFindsEveryNameAndNoOther) {
  kc::NameIndex index;
  auto nameOf = [](size_t i) { return ":ETYKIETA" + std::to_string(i); };
  for (size_t i = 0; i < kc::NameIndex::capacity; ++i) index.insert(nameOf(i), i);
  for (size_t i = 0; i < kc::NameIndex::capacity; ++i) EXPECT_EQ(index.find(nameOf(i)), i) << nameOf(i);
  for (const std::string absent : {"", ":ETYKIETA255", ":ETYKIETA", "ETYKIETA0", ":ETYKIETA00"})
    EXPECT_FALSE(index.contains(absent)) << absent;
}

TEST(NameIndex, TheFirstNumberOfANameStays) {
  kc::NameIndex index;
  index.insert("A", 7);
  index.insert("B", 1);
  index.insert("A", 9);
  EXPECT_EQ(index.find("A"), 7u);
  EXPECT_EQ(index.find("B"), 1u);
  EXPECT_EQ(index.find("a"), std::nullopt);  // names are compared as stored
}

}  // namespace
