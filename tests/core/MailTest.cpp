/*
 * Checks IsPlainMailAddress against a table of addresses: one @ with text on both sides passes,
 * and dots, plus signs and inner hyphens are allowed.
 */
#include <gtest/gtest.h>

#include "core/Mail.h"

namespace kv {
namespace {

TEST(Mail, PlainAddresses) {
    const struct {
        const char* address;
        bool plain;
    } cases[] = {{"ann@example.com", true},      {"a.b+c@mail.example.org", true}, {"", false},
                 {"ann", false},                 {"@example.com", false},          {"ann@", false},
                 {"a@b@c", false},               {"ann smith@example.com", false}, {"ann@example.com?cc=x@y", false},
                 {"ann@example.com&bcc=x", false}, {"ann@ex\nample.com", false},   {"a%40b@example.com", false},
                 {"-x@example.com", false},         {"a-b@example.com", true}};
    // Streaming the address into each failure names the row that broke, since the loop reports no
    // case index of its own.
    for (const auto& c : cases) EXPECT_EQ(IsPlainMailAddress(c.address), c.plain) << c.address;
}

}  // namespace
}  // namespace kv
