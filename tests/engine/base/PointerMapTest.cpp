#include "engine/base/PointerMap.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>
#include <unordered_map>
#include <vector>

using namespace eng;

TEST(PointerMap, FindInsertEraseAndMissingKeys)
{
    int a = 0, b = 0, c = 0;
    PointerMap<const int*, int*> map;
    EXPECT_EQ(map.find(&a), nullptr); // empty table
    EXPECT_FALSE(map.erase(&a));
    map.insert(&a, &b);
    map.insert(&b, &c);
    map.insert(&a, &c);      // overwrites
    map.insert(nullptr, &a); // null keys are refused
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(&a), &c);
    EXPECT_EQ(map.find(&b), &c);
    EXPECT_EQ(map.find(&c), nullptr);
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_TRUE(map.erase(&a));
    EXPECT_FALSE(map.erase(&a));
    EXPECT_EQ(map.find(&a), nullptr);
    EXPECT_EQ(map.find(&b), &c);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(&b), nullptr);
}

// Random inserts and erases over a pool of addresses, both dense (adjacent
// objects, long probe runs) and spread out, checked against a standard map
// after every operation: erasing from the middle of a probe run must keep
// every later key of the run reachable, across growth and wrap-around.
TEST(PointerMap, AgreesWithAStandardMapUnderChurn)
{
    for (std::size_t stride : {std::size_t(1), std::size_t(8), std::size_t(4096)}) {
        SCOPED_TRACE(stride);
        std::vector<char> storage(600 * stride);
        std::vector<const char*> keys;
        for (std::size_t i = 0; i < 600; ++i)
            keys.push_back(&storage[i * stride]);
        PointerMap<const char*, const char*> map;
        std::unordered_map<const char*, const char*> reference;
        Random48 random(1234 + static_cast<long>(stride));
        for (int op = 0; op < 20000; ++op) {
            const char* key = keys[static_cast<std::size_t>(random.lrand48()) % keys.size()];
            // Insert more than erase at first, then shrink again.
            bool add = random.lrand48() % 100 < (op < 10000 ? 70 : 30);
            if (add) {
                const char* value = keys[static_cast<std::size_t>(random.lrand48()) % keys.size()];
                map.insert(key, value);
                reference[key] = value;
            } else {
                EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
            }
            ASSERT_EQ(map.size(), reference.size());
            if (op % 97 == 0)
                for (const char* k : keys) {
                    auto it = reference.find(k);
                    ASSERT_EQ(map.find(k), it == reference.end() ? nullptr : it->second) << "op " << op;
                }
        }
    }
}
