#pragma once

#include <cmath>

namespace velmora {

/// A running sum that keeps the low-order part each addition loses (Neumaier), so a long list
/// of costs such as 0,1 adds up to what a person adding them would get.
class CompensatedSum {
public:
    /// Adds one value.
    void add(double value) {
        const double sum = m_sum + value;
        if (std::abs(m_sum) >= std::abs(value)) {
            m_lost += (m_sum - sum) + value;
        } else {
            m_lost += (value - sum) + m_sum;
        }
        m_sum = sum;
    }
    /// Adds another running sum, its lost part included.
    void add(const CompensatedSum& other) {
        add(other.m_sum);
        m_lost += other.m_lost;
    }
    /// The sum.
    double value() const { return m_sum + m_lost; }

private:
    double m_sum = 0;
    double m_lost = 0;
};

}  // namespace velmora
