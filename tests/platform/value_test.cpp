/*
 * Tests Value: how an empty value, text and numbers take part in arithmetic and turn into text,
 * and how sameValue compares two values.
 */
#include <gtest/gtest.h>

#include "platform/value.h"

namespace kelvara {
namespace {

TEST(Value, EmptyComputesAsZeroAndReadsAsEmptyText)
{
    const Value empty;
    // An empty value is 0 through both arithmetic() and val(), yet it reads as empty text.
    EXPECT_EQ(empty.arithmetic(), 0.0);
    EXPECT_EQ(empty.toText(), "");
    EXPECT_EQ(empty.val(), 0.0);
}

TEST(Value, TextTakesPartInArithmeticOnlyWhenItIsANumber)
{
    EXPECT_EQ(Value::text("12.5").arithmetic(), 12.5);
    // Text that is not a number gives no arithmetic value at all.
    EXPECT_FALSE(Value::text("Elevation").arithmetic().has_value());
    // val() still reads the number at the start of text that has trailing letters.
    EXPECT_EQ(Value::text("0.62abc").val(), 0.62);
}

TEST(Value, NumbersReadAsPlainText)
{
    EXPECT_EQ(Value::integer(207).toText(), "207");
    EXPECT_EQ(Value::number(0.5).toText(), "0.5");
}

struct SameValueCase {
    Value left;
    Value right;
    bool same;
};

// An integer and a number compare by value, and text compares exactly, case included. An integer
// never equals its own text, while an empty value equals both 0 and empty text.
TEST(SameValue, ComparesCodesAsValues)
{
    const SameValueCase cases[] = {
        {Value::integer(12), Value::number(12.0), true},
        {Value::integer(12), Value::integer(13), false},
        {Value::text("A12"), Value::text("A12"), true},
        {Value::text("a12"), Value::text("A12"), false},
        {Value::integer(12), Value::text("12"), false},
        {Value{}, Value::integer(0), true},
        {Value{}, Value::text(""), true},
        {Value{}, Value::text("x"), false},
    };
    // Both values are printed as text, so a failing pair can be identified in the output.
    for (const auto& c : cases)
        EXPECT_EQ(sameValue(c.left, c.right), c.same) << c.left.toText() << " vs " << c.right.toText();
}

}  // namespace
}  // namespace kelvara
