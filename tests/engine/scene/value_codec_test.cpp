/*
 * Checks how JSON values turn into typed field values and event arguments, and how refusals are
 * worded. A case names a field of Probe, whose registered FieldInfo tells decodeFieldValue which
 * kind and limits apply; the result holds either a value or an error text. decodeArg is given the
 * kind directly.
 */
#include "engine/scene/value_codec.h"

#include <gtest/gtest.h>

#include "probe_types.h"

using namespace engine;
using nlohmann::json;

namespace {

// Scene files and scripts read values through these rules; each case is a value as JSON text.
struct ValueCase {
  const char* field;
  const char* json;
  FieldValue want;    // when `error` is empty
  const char* error;  // part of the message otherwise
};

// The kinds these cases use; FieldValue as a whole has no ==.
bool same(const FieldValue& a, const FieldValue& b) {
  // Comparing the kinds first means an int 3 never equals a float 3, and that the std::get calls
  // on b cannot throw.
  if (a.index() != b.index()) return false;
  if (auto* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
  if (auto* f = std::get_if<float>(&a)) return *f == std::get<float>(b);
  if (auto* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
  if (auto* l = std::get_if<std::vector<int>>(&a)) return *l == std::get<std::vector<int>>(b);
  // A kind without a branch counts as different even from itself, so a case of a new kind needs
  // its own branch above.
  return false;
}

class ValueCodecTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCodecTest, DecodesOrSaysWhatWasExpected) {
  TypeRegistry registry;
  scene_test::registerProbeTypes(registry);
  const ValueCase& c = GetParam();
  // A case must name a field that registerProbeTypes adds to Probe, as both lookups are
  // dereferenced directly.
  const FieldInfo& f = *registry.find("Probe")->field(c.field);
  const DecodedValue d = decodeFieldValue(f, json::parse(c.json));
  if (std::string(c.error).empty()) {
    ASSERT_TRUE(d.value) << d.error;
    EXPECT_TRUE(same(*d.value, c.want)) << c.json;
  } else {
    EXPECT_FALSE(d.value);
    EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
  }
}

// 3.0 is refused although it is whole, because JSON text with a decimal point parses as a
// floating-point number. 3000000000 is an integer but exceeds 2147483647, hence the message with
// the range. In the failing cases the wanted value is a filler that is not compared.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValueCodecTest,
    ::testing::Values(ValueCase{"count", "3", 3, ""}, ValueCase{"count", "-2147483648", INT32_MIN, ""},
                      // Whole numbers only: a fraction is refused, never truncated.
                      ValueCase{"count", "3.0", 0, "expected an integer, found a number"},
                      ValueCase{"count", "2.5", 0, "expected an integer, found a number"},
                      ValueCase{"count", "3000000000", 0, "expected an integer from -2147483648 to 2147483647"},
                      ValueCase{"speed", "3", 3.0f, ""}, ValueCase{"speed", "0.25", 0.25f, ""},
                      ValueCase{"speed", "1e39", 0.0f, "expected a number from -3.40282e+38 to 3.40282e+38"},
                      ValueCase{"speed", "\"fast\"", 0.0f, "expected a number, found the string \"fast\""},
                      ValueCase{"side", "\"left\"", std::string("left"), ""},
                      ValueCase{"side", "\"rihgt\"", 0, "expected one of \"\", \"left\", \"right\""},
                      ValueCase{"ids", "[1, 2]", std::vector<int>{1, 2}, ""},
                      ValueCase{"ids", "[1, 2.5]", 0, "expected an array of integers"}));

// Uses a kind without any FieldInfo, so the number rules must hold without a field's help.
// ArgKind::None refuses the value 1 instead of ignoring it.
TEST(ValueCodec, ArgumentsFollowTheSameNumberRules) {
  EXPECT_TRUE(*decodeArg(ArgKind::Int, json(4)).value == Arg(4));
  EXPECT_NE(decodeArg(ArgKind::Int, json(4.5)).error.find("expected an integer, found a number"), std::string::npos);
  EXPECT_NE(decodeArg(ArgKind::Float, json(1e39)).error.find("expected a number from"), std::string::npos);
  EXPECT_NE(decodeArg(ArgKind::None, json(1)).error.find("expected no argument"), std::string::npos);
}

}  // namespace
