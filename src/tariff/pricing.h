#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/date_time.h"
#include "platform/system_formats.h"
#include "tariff/code_index.h"
#include "tariff/phone_codes.h"
#include "tariff/prefix_list.h"

namespace velmora {

/// Place of a call priced as local (UTF-8).
inline constexpr std::string_view kLocalPlace = "Местный";
/// Place of a long-distance call whose code is not in the phone code cache (UTF-8).
inline constexpr std::string_view kUnknownPlace = "Не определено";

/// Minutes billed for a call of this duration: every started minute, so 0:00:01 bills 1 and
/// 1:02:00 bills 62; fractions of a second are not billed.
long billedMinutes(const Time& duration);

/// What pricing writes into one call row: cp1251 texts, valid while their Tariff lives.
struct CallPrice {
    std::string_view cost;
    std::string_view place;
    /// A long-distance call whose duration could not be read: priced "0" at its city.
    bool durationUnreadable = false;
};

/// The reference data of one pricing run (prefix list, phone code cache, local call cost and
/// the formats numbers and durations are read and written with), with the code lookup built
/// once. Prices are remembered per coefficient and minutes, so price() is not for use from
/// several threads at once.
class Tariff {
public:
    /// `timeSeparator` is the one durations were stored with (the application's).
    Tariff(std::vector<CCodes> prefixes, const std::vector<TnCodes>& codes, double localCallCost,
           const SystemFormats& formats, char timeSeparator);

    /// False when the prefix list is empty: then no call is priced and rows stay as they are.
    bool pricesCalls() const { return !m_prefixes.empty(); }

    /// The first prefix, in list order, that `number` begins with; the empty prefix never
    /// matches, and a longer prefix later in the list loses to an earlier one.
    std::optional<std::size_t> matchPrefix(std::string_view number) const;

    /// The price of a call from its dialled number and duration as stored (cp1251); empty when
    /// the prefix list is empty.
    std::optional<CallPrice> price(std::string_view phoneNum, std::string_view dlit) const;

private:
    struct Code {
        std::string name;
        std::optional<double> coefficient;
    };
    struct CostKey {
        double coefficient;
        long minutes;
        friend bool operator==(const CostKey&, const CostKey&) = default;
    };
    struct CostKeyHash {
        std::size_t operator()(const CostKey& k) const;
    };

    std::string_view costOf(double coefficient, long minutes) const;

    std::vector<CCodes> m_prefixes;
    std::vector<Code> m_codes;
    CodeIndex m_index;
    SystemFormats m_formats;
    char m_timeSeparator;
    std::string m_localCost;
    std::string m_localPlace;
    std::string m_unknownPlace;
    mutable std::unordered_map<CostKey, std::string, CostKeyHash> m_costs;
};

}  // namespace velmora
