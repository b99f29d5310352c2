/*
 * Checks the JSON parser wrapper against nlohmann's sorted and ordered document types. Valid text
 * must give the same document as the library's own parser, while text that is broken or nested too
 * deep must return false, set an error and leave the document null. The inputs are mostly
 * generated, since the limits of interest need thousands of brackets or keys.
 */
#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{

// Nested(2) gives "[[0]]". The inner scalar adds no level, so depth is exactly the number of open
// arrays.
std::string Nested(int depth, std::string_view inner = "0")
{
    std::string text(static_cast<std::size_t>(depth), '[');
    text += inner;
    text.append(static_cast<std::size_t>(depth), ']');
    return text;
}

TEST(JsonParse, RefusesDeepNestingAtTheBoundInBothDocumentKinds)
{
    struct Case
    {
        int depth;
        bool ok;
    };
    // The bound itself is still accepted and one more is refused. The 70,000 case lies far beyond
    // it and must fail with the same error.
    for (const Case c :
         {Case{1, true}, Case{eng::kJsonMaxDepth, true}, Case{eng::kJsonMaxDepth + 1, false}, Case{70'000, false}})
    {
        SCOPED_TRACE(c.depth);
        nlohmann::json plain;
        nlohmann::ordered_json ordered;
        std::string error;
        EXPECT_EQ(eng::ParseJson(Nested(c.depth), plain, error), c.ok) << error;
        EXPECT_EQ(eng::ParseJson(Nested(c.depth), ordered, error), c.ok) << error;
        if (!c.ok)
        {
            EXPECT_NE(error.find("deeper"), std::string::npos) << error;
            EXPECT_TRUE(plain.is_null());
            EXPECT_TRUE(ordered.is_null());
        }
    }
}

TEST(JsonParse, DeepObjectsUnderAKeyAreRefusedLikeArrays)
{
    // Everything around and after the deep part is well formed, so depth is the only reason to
    // refuse this text.
    std::string text = R"({"a":1,"x":)";
    for (int i = 0; i < 10'000; ++i)
        text += R"({"k":)";
    text += "0";
    text.append(10'000, '}');
    text += R"(,"b":2})";
    nlohmann::ordered_json doc;
    std::string error;
    EXPECT_FALSE(eng::ParseJson(text, doc, error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

TEST(JsonParse, BuildsTheSameDocumentAsTheLibrary)
{
    // The text starts with a three-byte UTF-8 byte order mark, which substr(3) cuts off for the
    // library. The value of "u" is the largest unsigned 64-bit number, which a signed integer or a
    // double could not hold exactly.
    const std::string text = "\xEF\xBB\xBF"
                             R"({"z":[1,-2,3.5,true,null,"s",{"q":[]}],"a":{"b":{}},"u":18446744073709551615})";
    nlohmann::ordered_json ordered;
    nlohmann::json plain;
    std::string error;
    ASSERT_TRUE(eng::ParseJson(text, ordered, error)) << error;
    ASSERT_TRUE(eng::ParseJson(text, plain, error)) << error;
    EXPECT_EQ(ordered, nlohmann::ordered_json::parse(text.substr(3)));
    EXPECT_EQ(plain, nlohmann::json::parse(text.substr(3)));
    EXPECT_EQ(ordered.begin().key(), "z"); // declaration order kept
}

TEST(JsonParse, RepeatedKeyKeepsItsFirstPlaceAndLastValue)
{
    nlohmann::ordered_json doc;
    std::string error;
    // The second "a" also changes the type from number to object, so the nested "c" has to land in
    // the entry that already exists.
    ASSERT_TRUE(eng::ParseJson(R"({"a":1,"b":2,"a":{"c":3}})", doc, error)) << error;
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc.begin().key(), "a");
    EXPECT_EQ(doc["a"]["c"], 3);
}

TEST(JsonParse, WideObjectKeepsEveryKeyInOrder)
{
    // 200,000 keys: the library's own ordered insert needs tens of seconds for this; the test only checks content.
    constexpr int kKeys = 200'000;
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    nlohmann::ordered_json doc;
    std::string error;
    ASSERT_TRUE(eng::ParseJson(text, doc, error)) << error;
    ASSERT_EQ(doc.size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(doc.begin().key(), "k0");
    EXPECT_EQ(doc.back(), kKeys - 1);
}

TEST(JsonParse, BrokenTextIsRefusedWithoutQuotingIt)
{
    // The broken spot in the third text comes right after the secret value, where an error that
    // quotes the last input read would expose it.
    for (std::string_view text : {"", "{", R"({"secret":"hunter2" x})", "[1,]", "{} {}", "nul"})
    {
        SCOPED_TRACE(text);
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(eng::ParseJson(text, doc, error));
        EXPECT_EQ(error.find("hunter2"), std::string::npos);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(doc.is_null());
    }
}

} // namespace
