/*
 * Encodes each byte string with base64 and expects the padded text: one trailing byte yields two
 * '=' and two yield one. The last vector checks that bytes with the high bit set and an embedded
 * zero byte are encoded as unsigned.
 */
#include <gtest/gtest.h>

#include "platform/base64.h"

namespace kelvara {
namespace {

struct Base64Case {
    std::string bytes;
    std::string text;
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

// The test vectors of RFC 4648, section 10, and bytes with the high bit set.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Test,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                         Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                         Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{std::string("\xFF\xFE\x00", 3), "//4A"}));

TEST_P(Base64Test, EncodesLikeTheStandardsVectors)
{
    EXPECT_EQ(base64(GetParam().bytes), GetParam().text);
}

}  // namespace
}  // namespace kelvara
