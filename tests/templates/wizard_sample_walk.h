#pragma once

#include <string>

#include "platform/codepage.h"

namespace velmora::test {

/// The first line of the sample log the whole-template walks mark, column by column:
///   0 date, 9 date, 17 blank, 18 time, 26 duration, 35 extension, 39 trunk, 42 dialled number,
///   57 a property, 63 the end of the line.
inline constexpr const char* kWalkSampleLine =
    "15/03/26 12.03.03 10:15PM 00:05'23 215 07 I 8P495* #x456 Иванов";

/// The sample log: that line and one more, in cp1251 with CR LF.
inline std::string walkSampleLog() {
    return utf8ToCp1251(kWalkSampleLine) + "\r\n" + "second line of the log\r\n";
}

/// The template file the walk writes, byte for byte.
inline std::string walkTemplateBytes() {
    return "0\n9\n1\n1\n.DD.MM.YY\n"
           "9\n8\n1\n0\n.DD.MM.YY\n"
           "17\n1\n0\n0\n"
           "18\n8\n2\n1\n:HH:NNam/pm\n"
           "26\n9\n3\n0\n:HH:NN:SS\n"
           "35\n4\n4\n0\n"
           "39\n3\n5\n0\n"
           "42\n15\n6\n1\n3\n"
           "0\n7\n0\nI\n" +
           utf8ToCp1251("Вход") +
           "\n"
           "1\n10\n1\n#\n3\n"
           "2\n5\n2\n\nP p F f * # \n"
           "57\n6\n12\n0\n";
}

/// The sample line the edit mode rebuilds from that template.
inline constexpr const char* kWalkRebuiltLine =
    "DD.MM.YY DD.MM.YY HH:MMXM HH:NN:SS xxxxxxx***************xxxxxx";

}  // namespace velmora::test
