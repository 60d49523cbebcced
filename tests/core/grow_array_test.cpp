/*
 * Checks GrowArray and KeyedTable through their public fields. For GrowArray it covers the
 * capacity rule of twice the old capacity plus ten, appends that keep their order, removeFirst,
 * clear, an explicit grow, and that copying or regrowing copies each WString apart. For KeyedTable
 * it covers set replacing a value in place, get adding a default record, lookups that tell case
 * apart, and find returning the insertion position, also in a copy.
 */
#include "core/grow_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty array already has capacity 10. Each growth gives 2c+10: 10→30→70→150→310. The 311th
// append overflows 310 and reaches 630.
TEST(GrowArray, GrowsByTwiceThePreviousCapacityPlusTen) {
    GrowArray<int32_t> array;
    std::vector<int32_t> capacitiesSeen{array.capacity};
    for (int32_t i = 0; i < 311; ++i) {
        array.append(i);
        if (array.capacity != capacitiesSeen.back()) {
            capacitiesSeen.push_back(array.capacity);
        }
    }
    EXPECT_EQ(capacitiesSeen, (std::vector<int32_t>{10, 30, 70, 150, 310, 630}));
    for (int32_t i = 0; i < array.count; ++i) {
        ASSERT_EQ(array[i], i) << "elements keep their insertion order";
    }
}

TEST(GrowArray, EleventhAppendGrowsToThirtyKeepingTheFirstTen) {
    GrowArray<int32_t> array;
    for (int32_t i = 0; i < 10; ++i) {
        array.append(i * 7);
    }
    EXPECT_EQ(array.capacity, 10);
    // The eleventh value overflows the initial 10 and triggers the first growth, 2·10+10 = 30.
    array.append(70);
    EXPECT_EQ(array.capacity, 30);
    EXPECT_EQ(array.count, 11);
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(array[i], i * 7);
    }
}

TEST(GrowArray, GrowingBelowTheCountChangesNothing) {
    GrowArray<int32_t> array;
    for (int32_t i = 0; i < 5; ++i) {
        array.append(i);
    }
    int32_t* before = array.items;
    // A capacity below the five elements held is refused: neither the storage nor the capacity
    // moves.
    array.grow(4);
    EXPECT_EQ(array.items, before);
    EXPECT_EQ(array.capacity, 10);
    // A capacity equal to the count is accepted even though it shrinks the array from 10 to 5, and
    // the elements survive the move.
    array.grow(5);
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array[4], 4);
}

TEST(GrowArray, RemoveFirstKeepsTheOthersInOrder) {
    GrowArray<uint16_t> queue;
    queue.append(32);
    queue.append(89);
    queue.append(13);
    queue.removeFirst();
    ASSERT_EQ(queue.count, 2);
    EXPECT_EQ(queue[0], 89);
    EXPECT_EQ(queue[1], 13);
}

TEST(GrowArray, ClearKeepsTheStorage) {
    GrowArray<int32_t> array;
    for (int32_t i = 0; i < 20; ++i) {
        array.append(i);
    }
    // Twenty appends grew the capacity 10→30; clear resets only the count.
    array.clear();
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 30);
}

TEST(GrowArray, CopiedStringElementsAreIndependent) {
    GrowArray<WString> names;
    names.append(WString("guitar"));
    // The copy's character buffer must differ from the original's, so deleting the copy leaves the
    // original's text intact.
    auto* copy = new GrowArray<WString>(names);
    EXPECT_NE((*copy)[0].characters, names[0].characters);
    delete copy;
    EXPECT_TRUE(names[0] == WString("guitar"));

    // Growing copies the strings element by element as well.
    for (int32_t i = 0; i < 30; ++i) {
        // Thirty-one elements pass capacities 10 and 30, so the array grows twice with the strings
        // in it.
        names.append(WString("stairs"));
    }
    EXPECT_TRUE(names[0] == WString("guitar"));
    EXPECT_TRUE(names[30] == WString("stairs"));
}

TEST(KeyedTable, SettingAPresentNameReplacesItInPlace) {
    KeyedTable<int32_t> table;
    table.set(WString("a"), 1);
    table.set(WString("b"), 2);
    table.set(WString("a"), 3);
    ASSERT_EQ(table.count(), 2);
    EXPECT_TRUE(table.pairs[0].key == WString("a"));
    EXPECT_EQ(table.pairs[0].value, 3);
    EXPECT_EQ(table.pairs[1].value, 2);
}

TEST(KeyedTable, GetAppendsADefaultRecordForAnAbsentName) {
    KeyedTable<int32_t> table;
    EXPECT_FALSE(table.contains(WString("guitar")));
    table.get(WString("guitar")) = 5;
    EXPECT_TRUE(table.contains(WString("guitar")));
    EXPECT_FALSE(table.contains(WString("Guitar")));
    EXPECT_EQ(table.get(WString("guitar")), 5);
    EXPECT_EQ(table.count(), 1);
}

// Enough names to fill and regrow the table's index several times, some alike but for case or
// length, each found at its first position.
TEST(KeyedTable, EveryNameOfAManyNamedTableIsFoundInInsertionOrder) {
    KeyedTable<int32_t> table;
    // Stems rotate with i: 4 gives "entry1", 5 "Entry1", 6 "entr1", 7 "entry_1". So 5000 distinct
    // names differ by case, a dropped letter or an added one.
    auto name = [](int32_t i) {
        const char* stems[] = {"entry", "Entry", "entr", "entry_"};
        return WString((stems[i % 4] + std::to_string(i / 4)).c_str());
    };
    const int32_t names = 5000;
    for (int32_t i = 0; i < names; ++i) {
        table.set(name(i), i);
    }
    // Re-setting every even name must keep the count at 5000 and the positions unchanged.
    for (int32_t i = 0; i < names; i += 2) {
        table.set(name(i), -i);
    }
    ASSERT_EQ(table.count(), names);
    for (int32_t i = 0; i < names; ++i) {
        ASSERT_EQ(table.find(name(i)), i);
        EXPECT_EQ(table.pairs[i].value, i % 2 == 0 ? -i : i);
    }
    EXPECT_FALSE(table.contains(WString("entry5000")));
    EXPECT_FALSE(table.contains(WString("")));

    // The absent empty name is appended to the copy at position 5000, after all the others.
    KeyedTable<int32_t> copy = table;
    copy.get(WString("")) = 7;
    EXPECT_EQ(copy.find(name(names - 1)), names - 1);
    EXPECT_EQ(copy.find(WString("")), names);
    EXPECT_FALSE(table.contains(WString(""))) << "the copy's index is its own";
}

} // namespace
