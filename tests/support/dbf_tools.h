#pragma once

// dBASE tables through programs independent of Velmora's engine: Debian's python3-dbfread and
// python3-dbf (run by /usr/bin/python3) and Perl's index_dump (libdbd-xbase-perl).

#include <string>
#include <vector>

namespace velmora::test {

/// A dBASE table as python3-dbfread sees it. Texts are UTF-8.
struct DbfreadTable {
    /// False when the reader failed; `output` then says why.
    bool ok = false;
    std::string output;
    /// The code page the reader chose from the table's language byte.
    std::string encoding;
    /// "NAME:TYPE:LENGTH" per field, in file order.
    std::vector<std::string> fields;
    /// The live records in file order, trailing blanks cut.
    std::vector<std::vector<std::string>> rows;
};

/// Reads a table with python3-dbfread.
DbfreadTable readWithDbfread(const std::string& path);

/// Writes a cp1251 dBASE III table with python3-dbf: `fields` as python-dbf takes it
/// ("NAME C(20); Q N(10,2); D D"), `jsonRows` a JSON list of rows (dates as "YYYY-MM-DD").
/// Returns the tool's output; empty on success.
std::string writeWithPythonDbf(const std::string& path, const std::string& fields,
                               const std::string& jsonRows);

/// index_dump's walk of one tag of a production index: "key record" per entry in key order,
/// keys without their padding. Empty after a failure, which is reported to GoogleTest.
std::vector<std::string> indexDump(const std::string& mdxPath, const std::string& tag);

}  // namespace velmora::test
