// The production index as other programs read it: Free Pascal's TDbf (a checker compiled
// with fpc on first use) and Perl's index_dump walk each tag of tables written by the
// engine and must see the entries in key order with the right record numbers.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include "dbase/dbf_file.h"
#include "dbase/dbf_header.h"
#include "dbase/mdx_index.h"
#include "support/external_tool.h"
#include "support/fixed_today.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::onPath;
using test::runTool;
using test::shellQuoted;

/// (record number, key with trailing blanks cut), in the order a reader walked the tag.
using Walk = std::vector<std::pair<std::uint32_t, std::string>>;

std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The TDbf checker, compiled into the build folder once per run (fpc takes a second). Each
// process builds in a folder of its own and renames the result into place, so test processes
// running side by side never see a half-written checker.
std::string tdbfChecker() {
    static std::string checker;
    if (!checker.empty()) return checker;
    if (!onPath("fpc")) {
        ADD_FAILURE() << "fpc is missing: install fpc and fp-units-db (scripts/setup.sh does)";
        return {};
    }
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "mdx_check";
    const fs::path work = dir / ("build-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string source = test::interopFile("mdx_check.pas");
    const test::ToolResult built =
        runTool("fpc -O1 -FU" + shellQuoted(work.string()) + " -o" +
                shellQuoted((work / "mdx_check").string()) + " " + shellQuoted(source) + " 2>&1");
    if (built.status != 0) {
        ADD_FAILURE() << "compiling the TDbf checker failed:\n" << built.output;
        return {};
    }
    fs::rename(work / "mdx_check", dir / "mdx_check");
    fs::remove_all(work);
    checker = (dir / "mdx_check").string();
    return checker;
}

// TDbf's walk of `tag` over the table; it prints "recno key" lines.
Walk walkWithTdbf(const std::string& dbfPath, const std::string& tag, const std::string& field) {
    const std::string checker = tdbfChecker();
    if (checker.empty()) return {};
    const test::ToolResult r = runTool(shellQuoted(checker) + " " + shellQuoted(dbfPath) + " " +
                                       tag + " " + field + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    Walk walk;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.find(' ');
        walk.emplace_back(static_cast<std::uint32_t>(std::stoul(line.substr(0, blank))),
                          trimmedRight(blank == std::string::npos ? "" : line.substr(blank + 1)));
    }
    return walk;
}

// index_dump's walk of `tag`; it prints "key recno" lines with the key blank-padded.
Walk walkWithIndexDump(const std::string& mdxPath, const std::string& tag) {
    if (!onPath("index_dump")) {
        ADD_FAILURE() << "index_dump is missing: install libdbd-xbase-perl (scripts/setup.sh does)";
        return {};
    }
    const test::ToolResult r = runTool("index_dump " + shellQuoted(mdxPath) + " " + tag + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    Walk walk;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string::npos) {
            ADD_FAILURE() << "index_dump: " << line;
            continue;
        }
        walk.emplace_back(static_cast<std::uint32_t>(std::stoul(line.substr(blank + 1))),
                          trimmedRight(line.substr(0, blank)));
    }
    return walk;
}

// A table and its production index written through DbfFile and MdxIndex, one tag on one
// character field, the way the engine's Table keeps them.
class IndexedTable {
public:
    IndexedTable(std::string path, const std::vector<FieldDef>& fields, TagDef tag)
        : m_path(std::move(path)), m_mdxPath(fs::path(m_path).replace_extension(".mdx")) {
        DbfHeader header = dbf::newHeader(fields, m_path);
        header.lastUpdate = test::kToday;
        DbfFile::create(m_path, header);
        MdxIndex::create(m_mdxPath, fs::path(m_path).stem().string(), {tag}, dbf::kLanguageCp1251,
                         test::kToday);
        open();
        m_file.setProductionIndex(true);
    }

    const std::string& path() const { return m_path; }
    const std::string& mdxPath() const { return m_mdxPath; }

    void open() {
        m_file.open(m_path, true);
        m_index.open(m_mdxPath, true, m_file.recordCount());
        m_keyField = fieldNumber(m_index.tags()[0].field);
    }

    void close() {
        m_file.close();
        m_index.close();
    }

    /// Appends a row of character values (the rest blank); false when the unique tag
    /// refused its key, and then the row is dropped.
    bool append(const std::vector<std::string>& values) {
        std::string record(m_file.header().recordLength, ' ');
        for (std::size_t f = 0; f < values.size(); ++f) put(record, static_cast<int>(f), values[f]);
        if (!m_index.insert(0, keyOf(record), m_file.recordCount() + 1)) return false;
        m_file.append(record.data());
        return true;
    }

    /// Sets the key field of record `recno`.
    bool editKey(std::uint32_t recno, const std::string& value) {
        std::string record(m_file.record(recno), m_file.header().recordLength);
        const std::string oldKey(keyOf(record));
        put(record, m_keyField, value);
        if (!m_index.replace(0, oldKey, keyOf(record), recno)) return false;
        m_file.rewrite(recno, record.data());
        return true;
    }

    void markDeleted(std::uint32_t recno) {
        std::string record(m_file.record(recno), m_file.header().recordLength);
        record[0] = dbf::kDeleted;
        m_file.rewrite(recno, record.data());
    }

    /// What every reader must walk: the rows by key bytes, then record number.
    Walk expectedWalk() {
        std::vector<std::pair<std::string, std::uint32_t>> rows;
        for (std::uint32_t r = 1; r <= m_file.recordCount(); ++r) {
            std::string record(m_file.record(r), m_file.header().recordLength);
            rows.emplace_back(std::string(keyOf(record)), r);
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            const int c = std::memcmp(a.first.data(), b.first.data(), a.first.size());
            return c != 0 ? c < 0 : a.second < b.second;
        });
        Walk walk;
        for (auto& [key, recno] : rows) walk.emplace_back(recno, trimmedRight(key));
        return walk;
    }

private:
    const FieldLayout& layout(int field) const {
        return m_file.header().fields[static_cast<std::size_t>(field)];
    }

    int fieldNumber(const std::string& name) const {
        for (std::size_t f = 0; f < m_file.header().fields.size(); ++f) {
            if (m_file.header().fields[f].def.name == name) return static_cast<int>(f);
        }
        throw std::logic_error("no field " + name);
    }

    void put(std::string& record, int field, const std::string& value) const {
        const FieldLayout& f = layout(field);
        std::string padded = value.substr(0, static_cast<std::size_t>(f.def.length));
        padded.resize(static_cast<std::size_t>(f.def.length), ' ');
        record.replace(static_cast<std::size_t>(f.offset), padded.size(), padded);
    }

    std::string_view keyOf(const std::string& record) const {
        const FieldLayout& f = layout(m_keyField);
        return std::string_view(record).substr(static_cast<std::size_t>(f.offset),
                                               static_cast<std::size_t>(f.def.length));
    }

    std::string m_path;
    std::string m_mdxPath;
    DbfFile m_file;
    MdxIndex m_index;
    int m_keyField = 0;
};

// Both readers, and our own reading of the file, against what the rows say.
void expectReadersAgree(IndexedTable& table, const std::string& tag, const std::string& field) {
    const Walk expected = table.expectedWalk();
    table.close();
    EXPECT_EQ(walkWithTdbf(table.path(), tag, field), expected) << "TDbf";
    EXPECT_EQ(walkWithIndexDump(table.mdxPath(), tag), expected) << "index_dump";
    MdxIndex ours;
    ours.open(table.mdxPath(), false, static_cast<std::uint32_t>(expected.size()));
    Walk walked;
    for (auto& [key, recno] : ours.walk(0)) walked.emplace_back(recno, trimmedRight(key));
    EXPECT_EQ(walked, expected) << "MdxIndex";
    table.open();
}

std::vector<FieldDef> callFields() {
    return {FieldDef::date("Date"), FieldDef::character("In_Num", 20),
            FieldDef::character("Phone_Num", 40)};
}

class MdxInteropTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
};

TEST_F(MdxInteropTest, CallTableIndexAfterCreationAppendsAndEdits) {
    IndexedTable calls(m_dir.file("calls.dbf"), callFields(), {"Ind", "In_Num", 20, false});
    // cp1251 "Секретарь" sorts after every ASCII key; "10" before "9"; a blank key first.
    for (const char* in :
         {"201", "9", "10", "\xD1\xE5\xEA\xF0\xE5\xF2\xE0\xF0\xFC", "201", "", "105", "9"}) {
        ASSERT_TRUE(calls.append({"20030301", in, "84951234567"}));
    }
    expectReadersAgree(calls, "IND", "In_Num");

    for (const char* in : {"9", "100", "201", "0"}) ASSERT_TRUE(calls.append({"", in, ""}));
    expectReadersAgree(calls, "IND", "In_Num");

    ASSERT_TRUE(calls.editKey(1, "999"));
    ASSERT_TRUE(calls.editKey(10, "000"));
    calls.markDeleted(3);  // dBASE keeps a deleted row in its indexes
    expectReadersAgree(calls, "IND", "In_Num");
    calls.close();
}

TEST_F(MdxInteropTest, UniqueTagsOfTheCodeTablesKeepOneRowPerKey) {
    IndexedTable codes(m_dir.file("Codes.dbf"),
                       {FieldDef::character("City_Code", 20), FieldDef::character("City_Name", 20),
                        FieldDef::character("City_Index", 20)},
                       {"PrInd", "City_Code", 20, true});
    EXPECT_TRUE(codes.append({"495", "\xCC\xEE\xF1\xEA\xE2\xE0", "1"}));
    EXPECT_TRUE(codes.append({"812", "Peterburg", "2"}));
    EXPECT_FALSE(codes.append({"495", "Again", "3"})) << "the first row with a code wins";
    EXPECT_TRUE(codes.append({"0495", "Leading zero", "3"}));
    EXPECT_FALSE(codes.editKey(2, "0495"));
    expectReadersAgree(codes, "PRIND", "City_Code");
    codes.close();

    IndexedTable zones(m_dir.file("Indexes.dbf"),
                       {FieldDef::character("Keys", 40), FieldDef::character("Values", 40)},
                       {"Zone_Ind", "Keys", 40, true});
    expectReadersAgree(zones, "ZONE_IND", "Keys");  // an empty tag: a root leaf with no keys
    EXPECT_TRUE(zones.append({"", ""}));
    EXPECT_FALSE(zones.append({"", ""})) << "a second empty pair";
    EXPECT_TRUE(zones.append({"2", "1,5"}));
    EXPECT_TRUE(zones.append({"10", "3"}));
    expectReadersAgree(zones, "ZONE_IND", "Keys");
    zones.close();
}

// Four levels of nodes: leaves, two interior levels and the root.
TEST_F(MdxInteropTest, HundredThousandRowsReadInKeyOrder) {
    IndexedTable calls(m_dir.file("big.dbf"), callFields(), {"Ind", "In_Num", 20, false});
    std::mt19937 random(11);
    for (int r = 0; r < 100000; ++r)
        calls.append({"20030301", std::to_string(random() % 3000), ""});
    expectReadersAgree(calls, "IND", "In_Num");
    calls.close();
}

}  // namespace
}  // namespace velmora
