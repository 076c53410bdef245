#pragma once

// A call table of a million generated calls for the pricing and output benchmarks, with the
// reference data to price it: 10,000 phone codes in five zones and five prefixes. Made once
// per folder and reused while its size is right; generating it is not timed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dbase/table.h"
#include "import/call_table.h"
#include "platform/codepage.h"
#include "tariff/phone_codes.h"
#include "tariff/prefix_list.h"

namespace velmora::bench {

inline constexpr std::uint32_t kCalls = 1'000'000;

/// A small fast generator, the same sequence on every run.
class Random {
public:
    std::uint32_t next() { return (m_seed = m_seed * 1103515245u + 12345u) >> 8; }
    std::uint32_t below(std::uint32_t n) { return next() % n; }

private:
    std::uint32_t m_seed = 12345;
};

inline std::vector<CCodes> benchPrefixes() { return {{"810"}, {"8"}, {"+7"}, {"00"}, {"07"}}; }

/// 900 three-digit codes, 6,000 four-digit and 3,100 five-digit ones (many of them longer
/// forms of a shorter code, as 4955 is of 495), coefficients of five zones, one of them
/// missing from the zone table.
inline std::vector<TnCodes> benchCodes() {
    static const char* const zones[] = {"1,5", "2", "2,5", "3,75", ""};
    std::vector<TnCodes> codes;
    const auto add = [&](int code) {
        const std::size_t zone = codes.size() % 5;
        codes.push_back({std::to_string(code), utf8ToCp1251("Город ") + std::to_string(code),
                         std::to_string(zone + 1), zones[zone]});
    };
    for (int c = 100; c < 1000; ++c) add(c);
    for (int i = 0; i < 6000; ++i) add(1000 + i * 3 / 2);
    for (int i = 0; i < 3100; ++i) add(10000 + i * 29);
    return codes;
}

/// Makes (or keeps) the table `dir`/calls.dbf of kCalls unpriced calls: two in three dialled
/// long-distance through 8, one in ten international through 810, the rest local; costs
/// blank or "1,5" as an exchange may have written them. Returns its path.
inline std::string benchCallTable(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const std::string path = (dir / "calls.dbf").string();
    if (fs::exists(path) && fs::file_size(path) > 200'000'000) return path;
    const std::vector<TnCodes> codes = benchCodes();
    Table table({}, &velmora::today);
    table.create(path, CallTable::fields(), CallTable::indexes());
    const int date = table.field("Date"), time = table.field("Time"), dlit = table.field("Dlit"),
              in = table.field("In_Num"), ext = table.field("Ext_Line"),
              phone = table.field("Phone_Num"), cost = table.field("Cost"),
              dir_ = table.field("Dir");
    Random random;
    char text[64];
    for (std::uint32_t i = 0; i < kCalls; ++i) {
        table.append();
        // A log is written as the calls are made: the dates run in order through the year.
        const int day = static_cast<int>(i / (kCalls / 336 + 1));
        table.setDate(date, Date{2003, 1 + day / 28, 1 + day % 28});
        std::snprintf(text, sizeof text, "%u:%02u:%02u", 8 + random.below(10), random.below(60),
                      random.below(60));
        table.setText(time, text);
        std::snprintf(text, sizeof text, "0:%02u:%02u", random.below(30), random.below(60));
        table.setText(dlit, text);
        table.setText(in, std::to_string(100 + random.below(60)));
        table.setText(ext, std::to_string(1 + random.below(30)));
        const std::uint32_t kind = random.below(30);
        const std::string& code =
            codes[random.below(static_cast<std::uint32_t>(codes.size()))].code;
        if (kind < 20) {
            std::snprintf(text, sizeof text, "8%s%06u", code.c_str(), random.below(1000000));
        } else if (kind < 23) {
            std::snprintf(text, sizeof text, "810%u%09u", 1 + random.below(99),
                          random.below(1000000000));
        } else {
            std::snprintf(text, sizeof text, "%07u", 2000000 + random.below(7000000));
        }
        table.setText(phone, text);
        table.setText(cost, kind % 2 ? "1,5" : "");
        table.setText(dir_, kind < 23 ? "Out" : "Loc");
        table.post();
    }
    table.close();
    return path;
}

}  // namespace velmora::bench
