// The layout and failure rules the three tables share, run over each of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "table_cases.h"

namespace test {
namespace {

// The base depends on Case, so the tests reach inherited helpers through `this->` and the table
// through `TestFixture::Subject`.
template <class Case>
class TablesTest : public TableCaseTest<Case> {};
TYPED_TEST_SUITE(TablesTest, AllTableCases);

TYPED_TEST(TablesTest, RowsAreAbsentUntilTheFirstParse) {
    EXPECT_FALSE(TestFixture::Subject::values.has_value());
    this->ExpectMissing(1);
}

TYPED_TEST(TablesTest, AZeroCountYieldsNoRowsAndEveryLookupRaisesTheTablesMessage) {
    // The temporary buffer lives until the end of this statement, which keeps the span valid
    // throughout Parse.
    TestFixture::Subject::Parse(TableBytes().Int32(0).Span());
    this->ExpectHolds({});
    for (std::int32_t id : {0, 1, -5, std::numeric_limits<std::int32_t>::max()}) this->ExpectMissing(id);
}

TYPED_TEST(TablesTest, RowsKeepFileOrderAreFoundByIdAndTrailingBytesAreIgnored) {
    SampleFile file = this->File({5, -3, 2});
    // Three bytes past the last row; Parse must stop after the rows the count announces.
    file.bytes.Raw("\xFF\xFF\x01");
    TestFixture::Subject::Parse(file.bytes.Span());
    this->ExpectHolds({5, -3, 2});
    this->ExpectMissing(3);
}

TYPED_TEST(TablesTest, ASecondParseReplacesTheRowsInsteadOfMerging) {
    TestFixture::Subject::Parse(this->File({1, 2}).bytes.Span());
    TestFixture::Subject::Parse(this->File({3}).bytes.Span());
    this->ExpectHolds({3});
    this->ExpectMissing(1);
}

TYPED_TEST(TablesTest, ARepeatedIdStopsTheParseAndKeepsOnlyTheRowsBeforeIt) {
    try {
        // Rows 1 and 2 are stored, the third row repeats key 1 and throws, and row 3 is never
        // reached.
        TestFixture::Subject::Parse(this->File({1, 2, 1, 3}).bytes.Span());
        ADD_FAILURE() << "the repeated id was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: 1");
    }
    this->ExpectHolds({1, 2});
    this->ExpectMissing(3);
}

// Each cut keeps a prefix of a two-row file. Before the count is whole the table is left as it
// was (here: one earlier row, id 99); after it, the table holds the rows wholly before the cut.
struct Cut {
    const char* name;
    // Computes the cut from the file at hand, since row lengths, and so the offsets, can differ
    // between tables.
    std::size_t (*at)(const SampleFile&);
    bool earlierTableKept;
    // Matters only when earlierTableKept is false: 1 means the first row survived, 0 an empty
    // table.
    int rowsKept;
};

const Cut kCuts[] = {
    {"empty file", [](const SampleFile&) -> std::size_t { return 0; }, true, 0},
    {"inside the row count", [](const SampleFile&) -> std::size_t { return 3; }, true, 0},
    {"row count only", [](const SampleFile&) -> std::size_t { return 4; }, false, 0},
    {"inside the first id", [](const SampleFile& f) { return f.rowStarts[0] + 1; }, false, 0},
    {"after the first id", [](const SampleFile& f) { return f.rowStarts[0] + 4; }, false, 0},
    {"inside the first row's second field", [](const SampleFile& f) { return f.rowStarts[0] + 5; }, false, 0},
    {"one byte short of the first row", [](const SampleFile& f) { return f.rowStarts[1] - 1; }, false, 0},
    {"first row whole", [](const SampleFile& f) { return f.rowStarts[1]; }, false, 1},
    {"inside the second row", [](const SampleFile& f) { return f.rowStarts[1] + 7; }, false, 1},
    {"one byte short of the file", [](const SampleFile& f) { return f.bytes.Size() - 1; }, false, 1},
};

TYPED_TEST(TablesTest, ATruncatedFileFailsOutOfRangeAndKeepsWhatWasReadBeforeTheCut) {
    const SampleFile file = this->File({7, 8});
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        // Id 99 is put back for each cut, so a table left alone can be told from one that was
        // emptied. With the file {7, 8}, a cut at 3 bytes leaves the count incomplete and 99
        // stays; a cut at 4 delivers the count, so 99 is gone with no row in its place; a cut at
        // rowStarts[1] leaves {7}.
        TestFixture::Subject::Parse(this->File({99}).bytes.Span());
        const std::vector<std::uint8_t> prefix = file.bytes.Prefix(cut.at(file));
        EXPECT_THROW(TestFixture::Subject::Parse(prefix), std::out_of_range);
        if (cut.earlierTableKept) {
            this->ExpectHolds({99});
        } else if (cut.rowsKept == 1) {
            this->ExpectHolds({7});
        } else {
            this->ExpectHolds({});
        }
    }
}

TYPED_TEST(TablesTest, ANegativeRowCountIsOutOfRangeAndLeavesTheTableAsItWas) {
    TestFixture::Subject::Parse(this->File({4}).bytes.Span());
    TableBytes file;
    file.Int32(-1);
    // A readable row follows the count, so the failure has to come from the negative number and
    // not from a lack of bytes.
    TypeParam::WriteRow(file, 5);
    EXPECT_THROW(TestFixture::Subject::Parse(file.Span()), std::out_of_range);
    this->ExpectHolds({4});
}

TYPED_TEST(TablesTest, ARowCountBeyondTheFileFailsAtTheFirstMissingRow) {
    TableBytes file;
    // The count claims 2147483647 rows with one present. Row 6 must be stored before the failure,
    // so Parse can't reject the count up front, and reserving storage for it could fail with a
    // different exception.
    file.Int32(std::numeric_limits<std::int32_t>::max());
    TypeParam::WriteRow(file, 6);
    EXPECT_THROW(TestFixture::Subject::Parse(file.Span()), std::out_of_range);
    this->ExpectHolds({6});
}

}  // namespace
}  // namespace test
