#include "import/call_table.h"

#include <gtest/gtest.h>

#include "dbase/mdx_index.h"
#include "platform/file.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

CallRow call(std::string_view inNum) {
    CallRow row;
    row.date = Date{2003, 3, 15};
    row.texts[static_cast<std::size_t>(CallColumn::In_Num)] = inNum;
    return row;
}

// A damaged index header used to be dropped for good at the next write: the call table's
// own index is built again instead, from the rows the table holds.
TEST(CallTableIndex, ADamagedIndexIsBuiltAgainWhenTheTableIsWritten) {
    test::TempDir dir;
    const std::string path = dir.file("calls.dbf");
    CallTable table({}, test::fixedToday);
    table.create(path);
    table.append(call("101"));
    table.append(call("102"));
    table.close();
    {
        File mdx = File::openForWriting(dir.file("calls.mdx"));
        ASSERT_EQ(mdx.writeAt("\0\0\0\0", 4, 0), 4u);
    }
    table.openForWriting(path);
    table.append(call("100"));
    table.close();

    MdxIndex index;
    index.open(dir.file("calls.mdx"), false);
    ASSERT_EQ(index.tags().size(), 1u);
    std::vector<std::uint32_t> records;
    for (const auto& entry : index.walk(0)) records.push_back(entry.second);
    EXPECT_EQ(records, (std::vector<std::uint32_t>{3, 1, 2}));
    EXPECT_EQ(dir.read("calls.dbf")[28], 1);
}

}  // namespace
}  // namespace velmora
