/*
 * Prices one call from its dialled number and its stored duration. A number that matches no prefix
 * is local and gets the fixed local cost. Otherwise the part after the prefix is looked up in the
 * code index, and the cost is that city's coefficient times the billed minutes. Formatted costs
 * are kept in a map per coefficient and minutes, which lets the returned views live as long as the
 * Tariff.
 */
#include "tariff/pricing.h"

#include <bit>
#include <functional>

#include "platform/codepage.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

constexpr std::string_view kZeroCost = "0";

}  // namespace

long billedMinutes(const Time& duration) {
    // Example: 0:01:30 bills 1 + 1 = 2 minutes, while 0:02:00 also bills 2 because a zero second
    // part adds nothing.
    return duration.hour * 60L + duration.minute + (duration.second > 0 ? 1 : 0);
}

std::size_t Tariff::CostKeyHash::operator()(const CostKey& k) const {
    // -0 and 0 are equal keys, so they must hash alike.
    const auto bits = std::bit_cast<std::uint64_t>(k.coefficient == 0 ? 0.0 : k.coefficient);
    return std::hash<std::uint64_t>{}(bits * 31 + static_cast<std::uint64_t>(k.minutes));
}

Tariff::Tariff(std::vector<CCodes> prefixes, const std::vector<TnCodes>& codes,
               double localCallCost, const SystemFormats& formats, char timeSeparator)
    : m_prefixes(std::move(prefixes)),
      m_index(codes),
      m_formats(formats),
      m_timeSeparator(timeSeparator),
      m_localCost(formatGeneral(localCallCost, formats.decimalSeparator)),
      m_localPlace(utf8ToCp1251(kLocalPlace)),
      m_unknownPlace(utf8ToCp1251(kUnknownPlace)) {
    m_codes.reserve(codes.size());
    for (const TnCodes& c : codes) {
        // m_codes follows the order of codes, so price() indexes it with the position m_index.find
        // returns. A coefficient that cannot be read stays empty, and that call costs 0.
        m_codes.push_back({c.name, parseNumber(c.coefficient, formats.decimalSeparator)});
    }
}

std::optional<std::size_t> Tariff::matchPrefix(std::string_view number) const {
    for (std::size_t i = 0; i < m_prefixes.size(); ++i) {
        const std::string& prefix = m_prefixes[i].code;
        if (!prefix.empty() && number.starts_with(prefix)) return i;
    }
    return std::nullopt;
}

std::optional<CallPrice> Tariff::price(std::string_view phoneNum, std::string_view dlit) const {
    if (!pricesCalls()) return std::nullopt;
    const std::optional<std::size_t> prefix = matchPrefix(phoneNum);
    if (!prefix) return CallPrice{m_localCost, m_localPlace};

    const std::optional<std::size_t> match =
        m_index.find(phoneNum.substr(m_prefixes[*prefix].code.size()));
    if (!match) return CallPrice{kZeroCost, m_unknownPlace};

    const Code& code = m_codes[*match];
    const std::optional<Time> duration = readTime(dlit, m_timeSeparator, m_formats);
    // An unreadable duration still names the city and is flagged for the run's message. A missing
    // coefficient gives 0 without the flag.
    if (!duration) return CallPrice{kZeroCost, code.name, true};
    if (!code.coefficient) return CallPrice{kZeroCost, code.name};
    return CallPrice{costOf(*code.coefficient, billedMinutes(*duration)), code.name};
}

std::string_view Tariff::costOf(double coefficient, long minutes) const {
    // Calls repeat a few coefficients and durations; formatting is the dear part.
    const CostKey key{coefficient, minutes};
    auto it = m_costs.find(key);
    if (it == m_costs.end()) {
        it = m_costs
                 .emplace(key, formatTwoDecimals(coefficient * static_cast<double>(minutes),
                                                 m_formats.decimalSeparator))
                 .first;
    }
    return it->second;
}

}  // namespace velmora
