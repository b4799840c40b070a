// The string field of the character and motorcycle tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "table_cases.h"

namespace test {
namespace {

template <class Case>
class EntityNameTablesTest : public TableCaseTest<Case> {};
using EntityNameCases = ::testing::Types<CharacterCase, MotorcycleCase>;
TYPED_TEST_SUITE(EntityNameTablesTest, EntityNameCases);

// Each name is read by its byte length; the row after it must start right behind it.
TYPED_TEST(EntityNameTablesTest, NamesAreDecodedByByteLength) {
    const std::string names[] = {
        "",                     // empty, not absent
        "Bus01",                // ASCII
        "北京巴士",             // 4 characters, 12 bytes
        "Ünïcødé 🚌",            // 2-, 3- and 4-byte sequences
        std::string(300, 'x'),  // length needs both bytes of the int16
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TableBytes file;
        file.Int32(2).Int32(1).String(name);
        TypeParam::WriteRow(file, 2);
        TestFixture::Subject::Parse(file.Span());

        EXPECT_EQ(TestFixture::Subject::GetValueOrThrErr(1).EntityName(), name);
        EXPECT_EQ(TestFixture::Subject::GetValueOrThrErr(2), TypeParam::Row(2));
    }
}

TYPED_TEST(EntityNameTablesTest, IllFormedUtf8IsReplacedAndTheRowStillEndsAtItsLength) {
    TableBytes file;
    file.Int32(2).Int32(1).String("A\xFF\xE5\x8C");
    TypeParam::WriteRow(file, 2);
    TestFixture::Subject::Parse(file.Span());

    EXPECT_EQ(TestFixture::Subject::GetValueOrThrErr(1).EntityName(), "A\uFFFD\uFFFD");
    EXPECT_EQ(TestFixture::Subject::GetValueOrThrErr(2), TypeParam::Row(2));
}

TYPED_TEST(EntityNameTablesTest, ANameLengthThatCannotBeMetIsOutOfRange) {
    for (std::int16_t length :
         {std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{4}, std::int16_t{32767}}) {
        SCOPED_TRACE(length);
        TableBytes file;
        file.Int32(2);
        TypeParam::WriteRow(file, 1);
        file.Int32(2).Int16(length).Raw("abc");
        EXPECT_THROW(TestFixture::Subject::Parse(file.Span()), std::out_of_range);
        this->ExpectHolds({1});
    }
}

}  // namespace
}  // namespace test
